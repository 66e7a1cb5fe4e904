/*
 * Builds the tool window that browses every game's player lists. It has an outer tab for each game
 * with a UID table, and each of those holds one inner tab per table type with a grid, its model
 * and a total label. Each inner tab is recorded in m_tabs with its game and type index, and
 * currentTab finds the shown one by matching the outer page's game and the inner page's index.
 * Search, context-menu delete, whois and the dynamic-UID tip all act through currentTab,
 * selectedRow and selectRow. setEditable gates the edits that write to a table, and reloadAll and
 * reloadGame re-read the models after the tables change elsewhere.
 */
#include "databases/ui/DatabaseWindow.h"

#include <QAction>
#include <QCursor>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "databases/DatabaseBrowse.h"
#include "databases/DatabaseTable.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidLookup.h"
#include "databases/ui/DatabaseSearchBar.h"
#include "databases/ui/DatabaseTableModel.h"
#include "replays/GameCatalogue.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/WindowPlacement.h"

namespace vx {

// m_whois is built from m_ctx's fields, so it relies on m_ctx being initialised before it.
DatabaseWindow::DatabaseWindow(DatabaseWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_ctx(std::move(context)),
      m_whois(m_ctx.store.games(), m_ctx.settings, m_ctx.messages, m_ctx.openUrl, m_ctx.showWhois) {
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
    m_games->setObjectName(QStringLiteral("GamePages"));
    m_games->setIconSize(QSize(20, 20));
    layout->addWidget(m_games, 1);

    // Pages in the order of the games' page numbers.
    const GameCatalogue& games = m_ctx.store.games();
    std::vector<int> order;
    // Only games whose UID table exists get a page. stable_sort keeps game-index order among equal
    // DbPage values, so games 2 and 5 that share a page number stay in the order 2, then 5.
    for (int g = 0; g < kGameCount; ++g) {
        if (m_ctx.store.table(g, DbType::Uid) != nullptr) order.push_back(g);
    }
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return games[a].DbPage < games[b].DbPage; });
    for (int g : order) {
        const GameClass& game = games[g];
        auto* page = new QTabWidget(m_games);
        page->setObjectName(QStringLiteral("Lists") + qs(game.Code));
        // The first column takes the game's own ID caption only when the game has kPlayerId and
        // that caption is non-empty; otherwise it is "UID".
        const QString idCaption = game.has(kPlayerId) && !game.IdCaption.empty() ? qs(game.IdCaption)
                                                                                   : QStringLiteral("UID");
        for (DbType type : kDbTypes) {
            auto* holder = new QWidget(page);
            auto* v = new QVBoxLayout(holder);
            v->setContentsMargins(0, 0, 0, 0);
            auto* view = new QTableView(holder);
            // currentTab finds this tab by comparing t with the inner page's current index.
            // DbTypeIndex must therefore give each type's position in kDbTypes, the order in which
            // the tabs are added.
            const int t = DbTypeIndex(type);
            view->setObjectName(QStringLiteral("Table") + qs(game.Code) + qs(DbTypeName(type)));
            // The view owns the model. A type with no table passes a null pointer, which the model
            // shows as an empty grid and tabWithTable treats as nothing to work on.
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
            // Delete acts on the current tab's selected row, not on the cell under the click.
            connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint& at) {
                QMenu menu;
                QAction* del = menu.addAction(QStringLiteral("Delete"));
                if (menu.exec(view->viewport()->mapToGlobal(at)) == del) deleteSelectedRow();
            });
            auto* total = new QLabel(holder);
            total->setAlignment(Qt::AlignCenter);
            total->setObjectName(QStringLiteral("Total") + qs(game.Code) + qs(DbTypeName(type)));
            total->setStyleSheet(QStringLiteral("color: #C0C0C0"));
            v->addWidget(view, 1);
            v->addWidget(total);
            page->addTab(holder, qs(DbTypeCaption(type)));
            // The tab is recorded before its total is set, so updateTotal reads the count through
            // the model just made.
            m_tabs.push_back({g, t, view, model, total});
            updateTotal(m_tabs.back());
        }
        m_games->addTab(page, icons::game(qs(game.Code)), qs(game.Code));
        m_games->setTabToolTip(m_games->count() - 1, qs(game.Title));
        // m_pages and m_pageGames run parallel to the outer tabs: entry p is page p's inner tab
        // widget and its game index.
        m_pages.push_back(page);
        m_pageGames.push_back(g);
    }

    // Search by UID, whois and the prefix matches; search by name.
    m_search = new DatabaseSearchBar(DatabaseSearchHooks{[this]() -> const DatabaseTable* {
                                                             // Going through tabWithTable(false) means a search
                                                             // with no current list beeps, and the search bar
                                                             // gets null and stops.
                                                             const Tab* t = tabWithTable(false);
                                                             return t != nullptr ? t->model->table() : nullptr;
                                                         },
                                                         [this] { return selectedRow(); },
                                                         [this](int row) { selectRow(row); }},
                                     this);
    layout->addWidget(m_search);
    connect(m_search, &DatabaseSearchBar::whoisClicked, this, &DatabaseWindow::whoisSelectedRow);
    connect(m_search, &DatabaseSearchBar::dynamicUidsClicked, this, [this] {
        const QString text = dynamicUidsText();
        // dynamicUidsText has already beeped when it returns a null string. Otherwise the list is
        // shown at the cursor for up to ten seconds.
        if (!text.isNull()) QToolTip::showText(QCursor::pos(), QStringLiteral("UIDs\n") + text, this, {}, 10'000);
    });
    // Pages of unticked games start disabled.
    updateEnabledPages();
}

// Returns null when there is no outer page or no recorded tab matches. The pointer refers to an
// element of m_tabs.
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

// Returns -1 when there is no current view or no selection. With single selection, at most one row
// is selected.
int DatabaseWindow::selectedRow() const {
    QTableView* view = currentView();
    if (view == nullptr) return -1;
    const QModelIndexList rows = view->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void DatabaseWindow::selectRow(int row) {
    QTableView* view = currentView();
    // Out-of-range rows are ignored, so a caller may pass rowCount() - 1 = -1 for an emptied
    // table.
    if (view == nullptr || row < 0 || row >= view->model()->rowCount()) return;
    view->selectRow(row);
    view->scrollTo(view->model()->index(row, 0));
}

void DatabaseWindow::updateTotal(const Tab& tab) {
    // Through the model: nothing is read of a table a job owns.
    tab.total->setText(QStringLiteral("Total Records: %1").arg(tab.model->rowCount()));
}

// type is an inner tab index, and a negative one leaves the inner page as it is. A game with no
// page leaves the window unchanged.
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

// Only records the flag; delete and the padded whois check it when they run.
void DatabaseWindow::setEditable(bool editable) {
    m_editable = editable;
}

void DatabaseWindow::updateEnabledPages() {
    for (std::size_t p = 0; p < m_pageGames.size(); ++p) {
        // Each page follows its game's checked state in the store, and both the page and its outer
        // tab are toggled.
        const bool on = m_ctx.store.checked(m_pageGames[p]);
        m_pages[p]->setEnabled(on);
        m_games->setTabEnabled(static_cast<int>(p), on);
    }
}

// needRow also requires a selected row. Every caller that gets null has already had the beep, so
// it just returns.
const DatabaseWindow::Tab* DatabaseWindow::tabWithTable(bool needRow) {
    const Tab* t = currentTab();
    if (t != nullptr && t->model->table() != nullptr && (!needRow || selectedRow() >= 0)) return t;
    // Nothing to work on: the page only beeps.
    m_ctx.beep();
    return nullptr;
}

bool DatabaseWindow::locateName(int game, int type, const QString& name, const QString& playerUid) {
    // The literal "..." is treated as no name and is never located.
    if (name == QStringLiteral("...")) return false;
    // The pages are switched first so the search runs in the requested game's list. The window is
    // shown and raised only on a match.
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

void DatabaseWindow::findNext() {
    m_search->findNext();
}

void DatabaseWindow::findPrevious() {
    m_search->findPrevious();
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
    // After the row is removed, the model is reset and the total refreshed. Selection stays at the
    // same index, or moves to the new last row: deleting row 9 of rows 0 to 9 selects min(9, 8) =
    // 8.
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
    // For games without kPlayerId the identity is padded, and that case is refused with a beep
    // while editing is off.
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
    // When browse::headOf gives a row, the model is reset and that row is selected before the
    // lookup runs.
    if (const auto head = browse::headOf(*t->model->table(), static_cast<std::size_t>(selected))) {
        t->model->reload();
        selectRow(static_cast<int>(*head));
    }
    whoisLookup(t->game, qs(*identity));
}

void DatabaseWindow::whoisLookup(int gameIndex, const QString& value) {
    m_whois.lookup(gameIndex, value);
}

void DatabaseWindow::customWhois() {
    m_whois.askAndLookup();
}

// Selects the head row of the selection, then collects prefix matches of its first cell, bounded
// by the MaxStaticUid setting. The closest matches come first, then a newline only if there were
// any, then the rest.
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
    // Placement is saved on every close under "Form3". showEvent restores it only on the first
    // showing, which the "placed" dynamic property marks.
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
