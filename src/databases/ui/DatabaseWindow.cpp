#include "databases/ui/DatabaseWindow.h"

#include <QAction>
#include <QCursor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "databases/DatabaseBrowse.h"
#include "databases/DatabaseTable.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidLookup.h"
#include "databases/WhoisAddress.h"
#include "databases/ui/DatabaseTableModel.h"
#include "replays/GameCatalogue.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/WindowPlacement.h"

namespace vx {

namespace {

QToolButton* toolButton(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setObjectName(name);
    return b;
}

}  // namespace

DatabaseWindow::DatabaseWindow(DatabaseWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ctx(std::move(context)) {
    setWindowTitle(QStringLiteral("Database"));
    setObjectName(QStringLiteral("Form3"));
    resize(370, 430);
    setMinimumSize(340, 300);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    m_games = new QTabWidget(this);
    // One page per game along the top, each named by its badge and short name
    // (the full name in the tooltip).
    m_games->setTabPosition(QTabWidget::North);
    m_games->setObjectName(QStringLiteral("game_pages"));
    m_games->setIconSize(QSize(20, 20));
    layout->addWidget(m_games, 1);

    // Pages in the order of the games' page numbers.
    const GameCatalogue& games = m_ctx.store.games();
    std::vector<int> order;
    for (int g = 0; g < kGameCount; ++g) {
        if (m_ctx.store.table(g, DbType::Uid) != nullptr) order.push_back(g);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return games[a].DbPage < games[b].DbPage; });
    for (int g : order) {
        const GameClass& game = games[g];
        auto* page = new QTabWidget(m_games);
        page->setObjectName(QStringLiteral("PageControl%1").arg(game.DbPage));
        const QString idCaption = game.has(kPlayerId) && !game.IdCaption.empty() ? qs(game.IdCaption)
                                                                                   : QStringLiteral("UID");
        for (DbType type : kDbTypes) {
            auto* holder = new QWidget(page);
            auto* v = new QVBoxLayout(holder);
            v->setContentsMargins(0, 0, 0, 0);
            auto* view = new QTableView(holder);
            const int t = DbTypeIndex(type);
            view->setObjectName(QStringLiteral("ng%1%2").arg(game.DbPage + 1).arg(t + 1));
            auto* model = new DatabaseTableModel(m_ctx.store.table(g, type), idCaption, view);
            view->setModel(model);
            view->setSelectionBehavior(QAbstractItemView::SelectRows);
            view->setSelectionMode(QAbstractItemView::SingleSelection);
            view->setEditTriggers(QAbstractItemView::NoEditTriggers);
            view->horizontalHeader()->setSectionsMovable(false);
            view->horizontalHeader()->setStretchLastSection(true);
            view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 4);
            view->verticalHeader()->hide();
            view->setColumnWidth(0, 80);
            view->setColumnWidth(1, type == DbType::Special ? 120 : 220);
            view->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
                QMenu menu;
                QAction* del = menu.addAction(QStringLiteral("Delete"));
                if (menu.exec(view->viewport()->mapToGlobal(at)) == del) deleteSelectedRow();
            });
            auto* total = new QLabel(holder);
            total->setAlignment(Qt::AlignCenter);
            total->setObjectName(QStringLiteral("RzLabel%1%2").arg(game.DbPage + 1).arg(t + 1));
            total->setStyleSheet(QStringLiteral("color: #C0C0C0"));
            v->addWidget(view, 1);
            v->addWidget(total);
            page->addTab(holder, qs(DbTypeCaption(type)));
            m_tabs.push_back({g, t, view, model, total});
            updateTotal(m_tabs.back());
        }
        m_games->addTab(page, icons::game(qs(game.Code)), qs(game.Code));
        m_games->setTabToolTip(m_games->count() - 1, qs(game.Title));
        m_pages.push_back(page);
        m_pageGames.push_back(g);
    }

    // Search by UID, whois and the prefix matches.
    auto* bar1 = new QHBoxLayout;
    bar1->addWidget(new QLabel(QStringLiteral("Search By UID"), this));
    m_uid = new QLineEdit(QStringLiteral("00000000"), this);
    m_uid->setObjectName(QStringLiteral("UidSearch"));
    m_uid->setMaxLength(8);
    m_uid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), m_uid));
    m_uid->setToolTip(QStringLiteral("Enter UID to locate it in the list"));
    bar1->addWidget(m_uid, 1);
    QToolButton* whois = toolButton(QStringLiteral("Whois"), QStringLiteral("WhoisButton"), this);
    QToolButton* dynamic = toolButton(QStringLiteral("Dynamic UIDs"), QStringLiteral("DynamicButton"), this);
    bar1->addWidget(whois);
    bar1->addWidget(dynamic);
    layout->addLayout(bar1);

    // Search by name.
    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(new QLabel(QStringLiteral("Search By Name"), this));
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("NameSearch"));
    bar2->addWidget(m_name, 1);
    QToolButton* previous = toolButton(QStringLiteral("<"), QStringLiteral("FindPrevious"), this);
    previous->setToolTip(QStringLiteral("Find previous"));
    QToolButton* next = toolButton(QStringLiteral(">"), QStringLiteral("FindNext"), this);
    next->setToolTip(QStringLiteral("Find next"));
    bar2->addWidget(previous);
    bar2->addWidget(next);
    layout->addLayout(bar2);

    connect(m_uid, &QLineEdit::textEdited, this, &DatabaseWindow::searchUid);
    connect(m_name, &QLineEdit::textChanged, this, &DatabaseWindow::searchName);
    connect(next, &QToolButton::clicked, this, &DatabaseWindow::findNext);
    connect(previous, &QToolButton::clicked, this, &DatabaseWindow::findPrevious);
    connect(whois, &QToolButton::clicked, this, &DatabaseWindow::whoisSelectedRow);
    connect(dynamic, &QToolButton::clicked, this, [this] {
        const QString text = dynamicUidsText();
        if (!text.isNull()) QToolTip::showText(QCursor::pos(), QStringLiteral("UIDs\n") + text, this, {}, 10'000);
    });
    updateEnabledPages();
}

const DatabaseWindow::Tab* DatabaseWindow::currentTab() const {
    const int page = m_games->currentIndex();
    if (page < 0 || static_cast<std::size_t>(page) >= m_pages.size()) return nullptr;
    const int game = m_pageGames[static_cast<std::size_t>(page)];
    const int type = m_pages[static_cast<std::size_t>(page)]->currentIndex();
    for (const Tab& t : m_tabs) {
        if (t.game == game && t.type == type) return &t;
    }
    return nullptr;
}

QTableView* DatabaseWindow::currentView() const {
    const Tab* t = currentTab();
    return t != nullptr ? t->view : nullptr;
}

DatabaseTableModel* DatabaseWindow::currentModel() const {
    const Tab* t = currentTab();
    return t != nullptr ? t->model : nullptr;
}

int DatabaseWindow::currentGame() const {
    const Tab* t = currentTab();
    return t != nullptr ? t->game : -1;
}

int DatabaseWindow::selectedRow() const {
    QTableView* view = currentView();
    if (view == nullptr) return -1;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DatabaseWindow::selectRow(int row) {
    QTableView* view = currentView();
    if (view == nullptr || row < 0 || row >= view->model()->rowCount()) return;
    view->selectRow(row);
    view->scrollTo(view->model()->index(row, 0));
}

void DatabaseWindow::updateTotal(const Tab& tab) {
    // Through the model: nothing is read of a table a job owns.
    tab.total->setText(QStringLiteral("Total Records: %1").arg(tab.model->rowCount()));
}

void DatabaseWindow::showGame(int game, int type) {
    for (std::size_t p = 0; p < m_pageGames.size(); ++p) {
        if (m_pageGames[p] != game) continue;
        m_games->setCurrentIndex(static_cast<int>(p));
        if (type >= 0) m_pages[p]->setCurrentIndex(type);
    }
}

void DatabaseWindow::reloadAll() {
    for (const Tab& t : m_tabs) {
        t.model->reload();
        updateTotal(t);
    }
}

void DatabaseWindow::reloadGame(int game) {
    for (const Tab& t : m_tabs) {
        if (t.game != game) continue;
        t.model->reload();
        updateTotal(t);
    }
}

void DatabaseWindow::setEditable(bool editable) {
    m_editable = editable;
}

void DatabaseWindow::updateEnabledPages() {
    for (std::size_t p = 0; p < m_pageGames.size(); ++p) {
        const bool on = m_ctx.store.checked(m_pageGames[p]);
        m_pages[p]->setEnabled(on);
        m_games->setTabEnabled(static_cast<int>(p), on);
    }
}

const DatabaseWindow::Tab* DatabaseWindow::tabWithTable(bool needRow) {
    const Tab* t = currentTab();
    if (t != nullptr && t->model->table() != nullptr && (!needRow || selectedRow() >= 0)) return t;
    // Nothing to work on: the page only beeps.
    m_ctx.beep();
    return nullptr;
}

bool DatabaseWindow::locateName(int game, int type, const QString& name, const QString& playerUid) {
    if (name == QStringLiteral("...")) return false;
    showGame(game, type);
    const Tab* t = tabWithTable(false);
    if (t == nullptr) return false;
    const auto row = browse::locateName(*t->model->table(), toStd(name), toStd(playerUid));
    if (!row) return false;
    selectRow(static_cast<int>(*row));
    show();
    raise();
    return true;
}

void DatabaseWindow::searchUid(const QString& text) {
    const Tab* t = tabWithTable(false);
    if (t == nullptr) return;
    const int selected = selectedRow();
    const auto row = browse::findUid(*t->model->table(),
                                     selected < 0 ? std::nullopt : std::optional<std::size_t>(selected), toStd(text));
    if (row) selectRow(static_cast<int>(*row));
}

void DatabaseWindow::searchName(const QString& text) {
    const Tab* t = tabWithTable(false);
    if (t == nullptr) return;
    if (const auto row = browse::findName(*t->model->table(), toStd(text))) selectRow(static_cast<int>(*row));
}

void DatabaseWindow::findNext() {
    const Tab* t = tabWithTable(false);
    if (t == nullptr) return;
    const int selected = selectedRow();
    std::optional<std::size_t> row;
    if (selected < 0) {
        row = browse::findName(*t->model->table(), toStd(m_name->text()));
    } else {
        row = browse::findNextName(*t->model->table(), static_cast<std::size_t>(selected), toStd(m_name->text()));
    }
    if (row) selectRow(static_cast<int>(*row));
}

void DatabaseWindow::findPrevious() {
    const Tab* t = tabWithTable(false);
    if (t == nullptr) return;
    const int selected = selectedRow();
    if (selected < 0) return;
    const auto row =
        browse::findPreviousName(*t->model->table(), static_cast<std::size_t>(selected), toStd(m_name->text()));
    if (row) selectRow(static_cast<int>(*row));
}

void DatabaseWindow::deleteSelectedRow() {
    const Tab* t = currentTab();
    const int selected = selectedRow();
    if (t == nullptr || t->model->table() == nullptr || selected < 0) return;
    // A database job works on a copy of the tables: an edit now would be lost.
    if (!m_editable) {
        m_ctx.beep();
        return;
    }
    if (m_ctx.messages == nullptr || !m_ctx.messages->question(QStringLiteral("Delete this row?"))) return;
    browse::deleteRow(*t->model->table(), static_cast<std::size_t>(selected));
    t->model->reload();
    updateTotal(*t);
    selectRow(std::min(selected, t->model->rowCount() - 1));
}

void DatabaseWindow::whoisSelectedRow() {
    const Tab* t = tabWithTable(true);
    if (t == nullptr) return;
    const int selected = selectedRow();
    const GameClass& game = m_ctx.store.games()[t->game];
    const bool pad = !game.has(kPlayerId);
    if (pad && !m_editable) {
        m_ctx.beep();
        return;
    }
    const auto identity = browse::whoisIdentity(*t->model->table(), static_cast<std::size_t>(selected), pad);
    if (!identity) {
        m_ctx.beep();
        return;
    }
    if (const auto head = browse::headOf(*t->model->table(), static_cast<std::size_t>(selected))) {
        t->model->reload();
        selectRow(static_cast<int>(*head));
    }
    whoisLookup(t->game, qs(*identity));
}

void DatabaseWindow::whoisLookup(int gameIndex, const QString& value) {
    const GameClass& game = m_ctx.store.games()[gameIndex];
    const WhoisTarget target = WhoisForIdentity(game, toStd(value), m_ctx.settings.get(keys::webProfile(game.Code)),
                                                m_ctx.settings.get(keys::WebWhois));
    openTarget(target, game.has(kPlayerId) && game.ProfileLink.empty(), QStringLiteral("Whois"),
               target.profile ? QStringLiteral("No %1 profile site is set: Options.ini [Web] Profile%2")
                                    .arg(qs(GameShortName(game)), qs(game.Code))
                              : QStringLiteral("No whois site is set: Options.ini [Web] Whois"));
}

void DatabaseWindow::customWhois() {
    if (m_ctx.messages == nullptr) return;
    for (;;) {
        const std::optional<QString> answer =
            m_ctx.messages->askText(QStringLiteral("Custom Whois"), QStringLiteral("Enter IP or UID"));
        if (!answer) return;
        const std::optional<std::string> address = CustomWhoisAddress(toStd(*answer));
        if (address && address->empty()) return;
        if (address) {
            openTarget(WhoisServiceUrl(m_ctx.settings.get(keys::WebWhois), *address), false, QStringLiteral("WHOIS"),
                       QStringLiteral("No whois site is set: Options.ini [Web] Whois"));
            return;
        }
        if (m_ctx.messages->askYesNoCancel(QStringLiteral("Invalid UID!!! Try again ?"), true) !=
            UserMessages::Answer::Yes) {
            return;
        }
    }
}

void DatabaseWindow::openTarget(const WhoisTarget& target, bool missingProfile, const QString& caption,
                                const QString& noSite) {
    if (target.error.empty()) {
        if (!target.profile && m_ctx.showWhois) {
            m_ctx.showWhois(qs(target.url), caption);
        } else {
            m_ctx.openUrl(qs(target.url));
        }
        return;
    }
    if (m_ctx.messages == nullptr) return;
    if (missingProfile) {
        m_ctx.messages->warning(qs(target.error));
    } else if (target.url.empty() && !noSite.isEmpty()) {
        // No site to open: which setting is empty and where it is.
        m_ctx.messages->error(qs(target.error) + QStringLiteral("\n") + noSite);
    } else {
        m_ctx.messages->error(qs(target.error));
    }
}

QString DatabaseWindow::dynamicUidsText() {
    const Tab* t = tabWithTable(true);
    if (t == nullptr) return {};
    const int selected = selectedRow();
    const auto head = browse::headOf(*t->model->table(), static_cast<std::size_t>(selected));
    if (!head) {
        m_ctx.beep();
        return {};
    }
    selectRow(static_cast<int>(*head));
    UidMatches matches;
    PrefixMatches(*t->model->table(), t->model->table()->cell(*head, 0), m_ctx.settings.get(keys::MaxStaticUid), "",
                  matches);
    auto join = [](const std::vector<std::string>& names) {
        QStringList lines;
        for (const std::string& n : names) lines << qs(n);
        return lines.join(QLatin1Char('\n'));
    };
    QString text = join(matches.closest);
    if (!matches.closest.empty()) text += QLatin1Char('\n');
    text += join(matches.other);
    return text;
}

void DatabaseWindow::closeEvent(QCloseEvent* event) {
    SavePlacement(*this, m_ctx.settings, "Form3");
    QWidget::closeEvent(event);
}

void DatabaseWindow::showEvent(QShowEvent* event) {
    // The first showing takes the place the window had last time.
    if (!property("placed").toBool()) {
        setProperty("placed", true);
        RestorePlacement(*this, m_ctx.settings, "Form3");
    }
    QWidget::showEvent(event);
}

}  // namespace vx
