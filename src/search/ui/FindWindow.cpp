#include "search/ui/FindWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "search/FileWork.h"
#include "search/FolderWalk.h"
#include "search/SearchRunner.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"
#include "search/ui/ResultCardDelegate.h"
#include "search/ui/ResultCardModel.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "uikit/WindowPlacement.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

const QString kSelectMethod = QStringLiteral("Select search method...");
const QString kNameBalloon = QStringLiteral(
    "Search algorithm (find by player name) has been modified!\r\nFor example, to locate a player with name "
    "Voz|Brovik, type \"*Brovik*\".\r\nNames are not case sensetive which means that word \"y0\" is the same as "
    "\"Y0\".");
constexpr int kBalloonMs = 5000;
constexpr int kBatchMs = 100;
constexpr int kBatchCards = 64;

QLabel* note(const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    return l;
}

}  // namespace

FindWindow::FindWindow(FindWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(std::move(context)),
      m_model(new ResultCardModel(m_ctx.mapsFolder, this)),
      m_job(new SearchJob(QStringLiteral("Searching replays"), m_ctx.jobs, this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Find ..."));
    resize(900, 600);
    connect(m_job, &JobBase::progressed, this, [this](int done, int total, const QString&) {
        if (total <= 0) return;
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });

    auto* tools = new QHBoxLayout;
    m_searchButton = named(new QPushButton(QStringLiteral("Search")), "BitBtn2");
    m_stopButton = named(new QPushButton(QStringLiteral("Stop")), "StopBtn");
    m_stopButton->setEnabled(false);
    connect(m_searchButton, &QPushButton::clicked, this, &FindWindow::search);
    connect(m_stopButton, &QPushButton::clicked, this, &FindWindow::stop);
    tools->addWidget(m_searchButton);
    tools->addWidget(m_stopButton);
    tools->addStretch();

    m_cards = named(new QListView, "AdvCardList1");
    m_cards->setModel(m_model);
    m_cards->setItemDelegate(new ResultCardDelegate(m_cards));
    m_cards->setViewMode(QListView::IconMode);
    m_cards->setFlow(QListView::TopToBottom);
    m_cards->setWrapping(true);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setUniformItemSizes(false);
    m_cards->setMovement(QListView::Static);
    m_cards->setSpacing(4);
    m_cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setDragEnabled(true);
    m_cards->setDragDropMode(QAbstractItemView::DragOnly);
    m_cards->setDefaultDropAction(Qt::CopyAction);
    m_cards->setToolTip(QStringLiteral("Hints...\nSelected files can be dragged into any folder."));
    m_cards->setContextMenuPolicy(Qt::CustomContextMenu);
    m_cards->installEventFilter(this);
    m_cards->viewport()->installEventFilter(this);
    connect(m_cards, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        QToolTip::hideText();
        if (m_idle) showCard(i.row());
    });
    connect(m_cards, &QListView::clicked, this, [] { QToolTip::hideText(); });
    connect(m_cards, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (!m_idle) return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Copy To..."), this, &FindWindow::copySelected);
        menu.addAction(QStringLiteral("Move To..."), this, &FindWindow::moveSelected);
        menu.addAction(QStringLiteral("Delete"), QKeySequence::Delete, this, &FindWindow::deleteSelected);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Select All"), QKeySequence::SelectAll, this, &FindWindow::selectAll);
        menu.exec(m_cards->viewport()->mapToGlobal(at));
    });

    auto* links = new QHBoxLayout;
    struct Link {
        const char* text;
        const char* name;
        void (FindWindow::*slot)();
    };
    for (const Link& l : {Link{"Copy To...", "CopyToClipoard1", &FindWindow::copySelected},
                          Link{"Move To...", "Cut1", &FindWindow::moveSelected},
                          Link{"Delete", "DeleteSelected1", &FindWindow::deleteSelected},
                          Link{"Select All", "SelectAll1", &FindWindow::selectAll}}) {
        auto* b = named(new QPushButton(QString::fromLatin1(l.text)), l.name);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, l.slot);
        links->addWidget(b);
        m_fileWork.push_back(b);
    }
    links->addStretch();

    m_status = named(new QLabel(kSelectMethod), "StatusBar1");
    m_progress = named(new QProgressBar, "SearchProgress");
    m_progress->setMaximumWidth(200);
    m_progress->setTextVisible(false);
    m_progress->hide();
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);

    auto* right = new QVBoxLayout;
    right->addLayout(tools);
    right->addWidget(buildPath());
    right->addWidget(m_cards, 1);
    right->addLayout(links);
    auto* main = new QHBoxLayout;
    auto* scroll = new QScrollArea;
    scroll->setWidget(buildCriteria());
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(260);
    main->addWidget(scroll);
    main->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(main, 1);
    outer->addLayout(statusRow);
    openGroup(Name);
    setGame(0);
}

FindWindow::~FindWindow() {
    m_job->cancel();
}

QWidget* FindWindow::buildCriteria() {
    m_criteriaBar = new QWidget;
    m_criteriaBar->setObjectName(QStringLiteral("RzGroupBar1"));
    auto* v = new QVBoxLayout(m_criteriaBar);
    v->addWidget(new QLabel(QStringLiteral("<b>Search By...</b>")));
    struct GroupSpec {
        Group group;
        const char* caption;
        const char* name;
    };
    const GroupSpec groups[] = {
        {Faction, "By Faction", "RzGroup1"},       {Name, "By Player Name", "RzGroup3"},
        {Uid, "By UID (PID)", "RzGroup2"},         {Rating, "By Rate", "RzGroup4"},
        {Version, "By Version", "RzGroup7"},       {GameType, "Game Type (1v1...)", "RzGroup6"},
        {BasicGame, "Basic Game", "RzGroup5"},
    };
    for (const GroupSpec& g : groups) {
        auto* header = named(new QToolButton, g.name);
        header->setText(QString::fromUtf8(g.caption));
        header->setCheckable(true);
        header->setToolButtonStyle(Qt::ToolButtonTextOnly);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto* body = new QWidget;
        auto* b = new QVBoxLayout(body);
        b->setContentsMargins(8, 2, 2, 6);
        switch (g.group) {
            case Faction: {
                b->addWidget(new QLabel(QStringLiteral("Allowed Faction")));
                m_factionLists = new QStackedWidget;
                for (int i = 0; i < GameCatalogue::size(); ++i) {
                    auto* list = named(new QListWidget, "");
                    list->setObjectName(QStringLiteral("CheckListBox%1").arg(i + 1));
                    for (const std::string& f : SearchableFactions(m_ctx.games[i])) {
                        auto* item = new QListWidgetItem(qs(f), list);
                        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                        item->setCheckState(Qt::Unchecked);
                    }
                    m_factionLists->addWidget(list);
                    m_factionChecks.push_back(list);
                }
                b->addWidget(m_factionLists);
                m_anyFaction = named(new QRadioButton(QStringLiteral("Any occurence of selected faction")), "RadioButton5");
                m_anyFaction->setToolTip(QStringLiteral(
                    "With \"USA Air Force\" and \"China Nuke\" checked: 'USA Air Force vs China Nuke', 'Random vs USA "
                    "Air Force', 'USA Air Force and Random vs China Nuke and China Tank', 'USA Laser vs China Nuke'"));
                m_restrictFactions =
                    named(new QRadioButton(QStringLiteral("Restrict non selected factions")), "RadioButton6");
                m_restrictFactions->setToolTip(QStringLiteral(
                    "With \"USA Air Force\" and \"China Nuke\" checked: 'USA Air Force vs China Nuke', 'China Nuke vs "
                    "China Nuke'"));
                m_anyFaction->setChecked(true);
                auto* group = new QButtonGroup(body);
                group->addButton(m_anyFaction);
                group->addButton(m_restrictFactions);
                b->addWidget(m_anyFaction);
                b->addWidget(m_restrictFactions);
                break;
            }
            case Name:
                b->addWidget(new QLabel(QStringLiteral("Fragment Or Full Name")));
                m_name = named(new QLineEdit, "Edit1");
                connect(m_name, &QLineEdit::textChanged, this, &FindWindow::nameChanged);
                b->addWidget(m_name);
                b->addWidget(note("You can use asterisks (*) or question marks (?). An asterisk matches any number of "
                                  "characters. A question mark matches a single arbitrary character. Notice, names "
                                  "are not case sensetive."));
                break;
            case Uid:
                b->addWidget(new QLabel(QStringLiteral("UID or PID")));
                m_uid = named(new QLineEdit(QStringLiteral("0")), "MaskEdit1");
                b->addWidget(m_uid);
                b->addWidget(note("'?' - any symbol\r Use only UPPER case symbols"));
                break;
            case Rating: {
                m_rating = named(new QSlider(Qt::Horizontal), "TrackBar1");
                m_rating->setRange(0, 10);
                m_rating->setValue(5);
                m_rating->setTickPosition(QSlider::TicksBelow);
                connect(m_rating, &QSlider::valueChanged, this, &FindWindow::updateRatingRange);
                m_greater = named(new QRadioButton(QStringLiteral("Grater")), "RadioButton1");
                m_below = named(new QRadioButton(QStringLiteral("Below")), "RadioButton2");
                m_greater->setChecked(true);
                auto* group = new QButtonGroup(body);
                group->addButton(m_greater);
                group->addButton(m_below);
                connect(m_greater, &QRadioButton::toggled, this, &FindWindow::updateRatingRange);
                b->addWidget(m_rating);
                b->addWidget(m_greater);
                b->addWidget(m_below);
                updateRatingRange();
                break;
            }
            case Version:
                b->addWidget(new QLabel(QStringLiteral("Fragment Or Full Version Title")));
                m_version = named(new QLineEdit, "Edit3");
                connect(m_version, &QLineEdit::textChanged, this, &FindWindow::nameChanged);
                b->addWidget(m_version);
                break;
            case GameType:
                b->addWidget(new QLabel(QStringLiteral("Game Type")));
                m_gameType = named(new QLineEdit(QStringLiteral("1v1")), "AdvEdit1");
                m_gameType->setMaxLength(16);
                b->addWidget(m_gameType);
                b->addWidget(note("Examples: 1v1, 2v2, 2v3 ..."));
                break;
            case BasicGame:
                b->addWidget(new QLabel(QStringLiteral("Select one of the Games")));
                m_games = named(new QComboBox, "Game_sel");
                for (int i = 0; i < GameCatalogue::size(); ++i) {
                    m_games->addItem(icons::game(qs(m_ctx.games[i].Code)), qs(m_ctx.games[i].Code));
                    m_games->setItemData(i, qs(m_ctx.games[i].Title), Qt::ToolTipRole);
                }
                connect(m_games, &QComboBox::currentIndexChanged, this,
                        [this](int i) { m_factionLists->setCurrentIndex(std::max(0, i)); });
                b->addWidget(m_games);
                break;
        }
        m_headers[static_cast<std::size_t>(g.group)] = header;
        m_bodies[static_cast<std::size_t>(g.group)] = body;
        connect(header, &QToolButton::clicked, this, [this, group = g.group](bool on) {
            if (group == BasicGame || on) {
                openGroup(group);
            } else {
                m_headers[static_cast<std::size_t>(group)]->setChecked(false);
                m_bodies[static_cast<std::size_t>(group)]->setVisible(false);
            }
        });
        v->addWidget(header);
        v->addWidget(body);
    }
    v->addStretch();
    return m_criteriaBar;
}

QWidget* FindWindow::buildPath() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search In:")));
    m_folder = named(new QLineEdit, "Edit2");
    m_folderButton = named(new QToolButton, "BitBtn1");
    m_folderButton->setText(QStringLiteral("..."));
    connect(m_folderButton, &QToolButton::clicked, this, [this] {
        const QString folder = m_ctx.messages.chooseFolder(QStringLiteral("Search In:"), m_folder->text());
        if (!folder.isEmpty()) m_folder->setText(folder);
    });
    row->addWidget(m_folder, 1);
    row->addWidget(m_folderButton);
    v->addLayout(row);
    auto* scope = new QHBoxLayout;
    m_subfolders = checkBox("Look in subfolders", "CheckBox1");
    m_subfolders->setChecked(true);
    m_inFolders = named(new QRadioButton(QStringLiteral("Folders")), "RadioButton3");
    m_inResults = named(new QRadioButton(QStringLiteral("Results")), "RadioButton4");
    m_inFolders->setChecked(true);
    auto* group = new QButtonGroup(panel);
    group->addButton(m_inFolders);
    group->addButton(m_inResults);
    scope->addWidget(m_subfolders);
    scope->addStretch();
    scope->addWidget(m_inFolders);
    scope->addWidget(m_inResults);
    v->addLayout(scope);
    return panel;
}

void FindWindow::openGroup(Group group) {
    for (int g = 0; g < kGroups; ++g) {
        const bool open = g == BasicGame || g == group;
        m_headers[static_cast<std::size_t>(g)]->setChecked(open);
        m_bodies[static_cast<std::size_t>(g)]->setVisible(open);
    }
}

bool FindWindow::groupOpen(Group group) const {
    return m_headers[static_cast<std::size_t>(group)]->isChecked();
}

void FindWindow::setGame(int game) {
    m_games->setCurrentIndex(std::clamp(game, 0, GameCatalogue::size() - 1));
    m_factionLists->setCurrentIndex(m_games->currentIndex());
}

int FindWindow::game() const {
    return std::max(0, m_games->currentIndex());
}

void FindWindow::updateRatingRange() {
    m_rating->setToolTip(QStringLiteral("Current rate:") + QStringLiteral(" %1").arg(m_rating->value()));
}

void FindWindow::nameChanged() {
    // Once a run: what the name search does now.
    if (m_balloonShown || !isVisible()) return;
    m_balloonShown = true;
    QToolTip::showText(m_name->mapToGlobal(QPoint(0, m_name->height())),
                       QStringLiteral("<b>Information</b><br>") +
                           kNameBalloon.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")),
                       m_name, QRect(), kBalloonMs);
}

std::optional<SearchCriteria> FindWindow::criteria() const {
    SearchCriteria c;
    c.game = game();
    if (groupOpen(Faction)) {
        SearchCriteria::Factions f;
        const QListWidget* list = m_factionChecks[static_cast<std::size_t>(c.game)];
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked) f.checked.insert(list->item(i)->text().toStdString());
        }
        f.restrict = m_restrictFactions->isChecked();
        c.factions = f;
    } else if (groupOpen(Uid)) {
        c.uidMask = m_uid->text().toStdString();
    } else if (groupOpen(Name)) {
        c.namePattern = m_name->text().toStdString();
    } else if (groupOpen(GameType)) {
        c.gameType = m_gameType->text().toStdString();
    } else if (groupOpen(Rating)) {
        c.rating = SearchCriteria::Rating{m_rating->value(), m_below->isChecked()};
    } else {
        return std::nullopt;
    }
    return c;
}

void FindWindow::openFrom(const QString& folder) {
    m_folder->setText(folder);
    setStatus(kSelectMethod);
    m_idle = true;
    ShowInFront(*this);
}

QString FindWindow::statusText() const {
    return m_status->text();
}

void FindWindow::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->repaint();
}

void FindWindow::setBusy(bool busy) {
    for (QWidget* w : {static_cast<QWidget*>(m_searchButton), static_cast<QWidget*>(m_subfolders), m_criteriaBar,
                       static_cast<QWidget*>(m_folder), static_cast<QWidget*>(m_folderButton),
                       static_cast<QWidget*>(m_inFolders), static_cast<QWidget*>(m_inResults)}) {
        w->setEnabled(!busy);
    }
    // Cards that are about to change take no file work, no drag and no double-click.
    for (QWidget* w : m_fileWork) w->setEnabled(!busy);
    m_cards->setDragEnabled(!busy);
    // Stop only while there is something to stop.
    m_stopButton->setEnabled(busy);
    m_progress->setVisible(busy);
    if (busy) m_progress->setRange(0, 0);
}

void FindWindow::search() {
    if (!m_idle) return;
    const std::optional<SearchCriteria> c = criteria();
    if (!c) {
        m_ctx.messages.error(kSelectMethod);
        return;
    }
    QToolTip::hideText();
    QString folder = m_folder->text();
    // The trailing separator goes, but "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    m_folder->setText(folder);
    m_idle = false;
    setBusy(true);
    setStatus(QStringLiteral("Searching..."));
    ++m_generation;
    if (m_inResults->isChecked()) {
        searchResults(*c);
    } else {
        searchFolders(*c, fs::path(folder.toStdString()));
    }
}

void FindWindow::searchFolders(const SearchCriteria& c, const fs::path& root) {
    m_model->clear();
    m_found = 0;
    std::error_code ec;
    if (root.empty() || !fs::is_directory(root, ec)) {
        m_ctx.messages.warning(QStringLiteral("The folder \"%1\" does not exist.").arg(qs(root.string())));
        finish(0);
        return;
    }
    const bool subfolders = m_subfolders->isChecked();
    const std::uint64_t generation = m_generation;
    const GameCatalogue& games = m_ctx.games;
    // Cards stream in batches while the search runs, in the walk's order.
    m_job->onPartial([this, generation](std::vector<ResultCard> cards) {
        if (m_generation != generation) return;
        m_found += static_cast<int>(cards.size());
        m_model->append(std::move(cards));
        setStatus(QStringLiteral("Searching...") + QStringLiteral(" (") + QStringLiteral("found:") +
                  QStringLiteral(" %1)").arg(m_found));
    });
    m_job->start(
        [c, root, subfolders, &games](JobControl<std::vector<ResultCard>>& work) {
            const std::stop_token stop = work.stopToken();
            const FolderWalkResult walk = WalkReplayFolder(root, ReplayExtensionsOf(games[c.game]), subfolders, stop);
            work.progress(0, walk.files.size(), {});
            std::vector<ResultCard> batch;
            QElapsedTimer clock;
            clock.start();
            auto flush = [&] {
                work.partial(std::move(batch));
                batch = {};
                clock.restart();
            };
            const SearchRunner runner(games, c);
            runner.run(
                walk.files, stop,
                [&](const SearchMatch& m) {
                    batch.push_back(ResultCard::Build(m.file, m.read, games));
                    if (batch.size() >= kBatchCards || clock.elapsed() >= kBatchMs) flush();
                },
                [&](std::size_t done, std::size_t total) { work.progress(done, total, {}); });
            if (!batch.empty()) flush();
            return std::vector<int>{};
        },
        [this, generation](JobOutcome<std::vector<int>> outcome) {
            // The job's end comes after every batch it streamed.
            if (m_generation != generation) return;
            if (!outcome.ok()) m_ctx.messages.error(QStringLiteral("The search stopped: ") + outcome.error);
            finish(m_found);
        });
}

void FindWindow::searchResults(const SearchCriteria& c) {
    m_cards->setEnabled(false);
    std::vector<fs::path> files;
    for (const ResultCard& card : m_model->cards()) files.push_back(card.file());
    m_progress->setRange(0, static_cast<int>(files.size()));
    const std::uint64_t generation = m_generation;
    const GameCatalogue& games = m_ctx.games;
    m_job->onPartial({});
    m_job->start(
        [c, files, &games](JobControl<std::vector<ResultCard>>& work) {
            const std::stop_token stop = work.stopToken();
            std::vector<bool> keep(files.size(), false);
            std::size_t checked = 0;
            const SearchRunner runner(games, c);
            runner.run(
                files, stop, [&](const SearchMatch& m) { keep[m.index] = true; },
                [&](std::size_t done, std::size_t total) {
                    checked = done;
                    work.progress(done, total, {});
                });
            // Only cards that were looked at and failed go; after a stop the rest stay.
            std::vector<int> drop;
            for (std::size_t i = 0; i < checked && i < keep.size(); ++i) {
                if (!keep[i]) drop.push_back(static_cast<int>(i));
            }
            return drop;
        },
        [this, generation](JobOutcome<std::vector<int>> outcome) {
            if (m_generation != generation) return;
            if (outcome.ok()) {
                m_model->removeRows(*outcome.value);
            } else {
                m_ctx.messages.error(QStringLiteral("The search stopped: ") + outcome.error);
            }
            finish(m_model->rowCount());
        });
}

void FindWindow::finish(int found) {
    setStatus(QStringLiteral("Replays found:") + QStringLiteral(" %1").arg(found));
    setBusy(false);
    m_cards->setEnabled(true);
    m_idle = true;
    emit searchFinished(found);
}

void FindWindow::stop() {
    if (m_idle) return;
    m_job->cancel();
}

std::vector<int> FindWindow::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : m_cards->selectionModel()->selectedIndexes()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FindWindow::selectAll() {
    if (m_cards->isEnabled()) m_cards->selectAll();
}

void FindWindow::copySelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Copy));
}

void FindWindow::moveSelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Move));
}

void FindWindow::deleteSelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Trash));
}

void FindWindow::runFileWork(int kindValue) {
    const auto kind = static_cast<FileWork::Kind>(kindValue);
    if (!m_idle) return;
    std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    fs::path target;
    if (kind != FileWork::Kind::Trash) {
        const QString title = kind == FileWork::Kind::Copy ? QStringLiteral("Copy To...") : QStringLiteral("Move To...");
        const QString folder = m_ctx.messages.chooseFolder(title, m_folder->text());
        if (folder.isEmpty()) return;
        target = folder.toStdString();
    }
    // The selected cards from the first selected one on; "=" in a name becomes "-" first.
    std::vector<fs::path> files;
    std::vector<int> fileRows;
    for (int row = rows.front(); row < m_model->rowCount(); ++row) {
        if (!std::binary_search(rows.begin(), rows.end(), row)) continue;
        std::error_code ec;
        fs::path file = m_model->card(row).file();
        if (!fs::exists(file, ec)) continue;
        const fs::path renamed = FileWork::RenameEqualsSigns(file);
        if (renamed != file) m_model->setCaption(row, renamed.filename().string());
        files.push_back(renamed);
        fileRows.push_back(row);
    }
    QProgressDialog progress(QStringLiteral("Processing..."), QStringLiteral("Cancel"), 0,
                             static_cast<int>(files.size()), this);
    progress.setObjectName(QStringLiteral("FileWorkProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    const FileWork::Outcome out = FileWork::Run(
        kind, files, target, m_ctx.trash,
        [this](const fs::path& existing) {
            switch (m_ctx.messages.askYesNoCancel(
                QStringLiteral("The file \"%1\" already exists. Replace it?").arg(qs(existing.string())), true)) {
                case UserMessages::Answer::Yes:
                    return FileWork::Clash::Replace;
                case UserMessages::Answer::No:
                    return FileWork::Clash::Skip;
                case UserMessages::Answer::Cancel:
                    break;
            }
            return FileWork::Clash::Cancel;
        },
        [&progress](std::size_t done, std::size_t) {
            progress.setValue(static_cast<int>(done));
            return !progress.wasCanceled();
        });
    progress.setValue(static_cast<int>(files.size()));
    if (!out.failures.empty()) {
        QString text;
        for (const auto& f : out.failures) {
            text += qs(f.file.filename().string()) + QStringLiteral(": ") + qs(f.reason) + QStringLiteral("\r\n");
        }
        m_ctx.messages.error(text.trimmed());
    }
    if (kind == FileWork::Kind::Copy) return;
    // Cards of files that went away go; the others are deselected.
    std::vector<int> gone;
    for (int row : fileRows) {
        std::error_code ec;
        if (!fs::exists(m_model->card(row).file(), ec)) gone.push_back(row);
    }
    m_cards->clearSelection();
    m_model->removeRows(gone);
}

void FindWindow::showCard(int row) {
    if (row < 0 || row >= m_model->rowCount()) return;
    const fs::path file = m_model->card(row).file();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        m_model->removeRows({row});
        return;
    }
    emit showReplayRequested(qs(file.string()));
}

void FindWindow::closeEvent(QCloseEvent* event) {
    stop();
    SavePlacement(*this, m_ctx.settings, "Form2");
    QWidget::closeEvent(event);
}

void FindWindow::showEvent(QShowEvent* event) {
    static_cast<void>(event);
    if (!property("placed").toBool()) {
        setProperty("placed", true);
        RestorePlacement(*this, m_ctx.settings, "Form2");
    }
}

bool FindWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_cards && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            selectAll();
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            deleteSelected();
            return true;
        }
    }
    if (watched == m_cards->viewport() && event->type() == QEvent::Leave) QToolTip::hideText();
    if (watched == m_cards->viewport() && event->type() == QEvent::Wheel) {
        // The wheel turns the cards one column at a time.
        const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 ? 1 : -1;
        QScrollBar* bar = m_cards->horizontalScrollBar();
        bar->setValue(bar->value() + step * (ResultCardDelegate::kWidth + 2 * m_cards->spacing()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
