#include "library/ui/LibraryWindow.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileSystemWatcher>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPieSeries>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTextStream>
#include <QTimer>
#include <QTreeWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

#include "library/Duplicates.h"
#include "library/LibraryQuery.h"
#include "library/QueryArguments.h"
#include "library/ui/LibraryResultsModel.h"
#include "platform/Trash.h"
#include "replays/GameCatalogue.h"
#include "uikit/Job.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// A change in a watched folder is looked at once the folder has been quiet this long.
constexpr int kSettleMs = 3000;
// Watching stops at this many folders (the system's own limit is near).
constexpr int kMaxWatched = 2000;
constexpr int kTopEntries = 10;

QString playTime(long long seconds) {
    return QStringLiteral("%1 h %2 min").arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

// The largest entries of a count, at most n, largest first.
std::vector<std::pair<std::string, std::size_t>> top(const std::map<std::string, std::size_t>& counts, int n) {
    std::vector<std::pair<std::string, std::size_t>> v(counts.begin(), counts.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (v.size() > static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n));
    return v;
}

QChartView* chartView(QChart* chart, const QString& name) {
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(280, 200);
    return view;
}

// A bar for each entry, in the given order.
QChartView* barChart(const QString& title, const std::vector<std::pair<std::string, std::size_t>>& entries,
                     bool horizontal, const QString& name) {
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* set = new QBarSet(title);
    QStringList categories;
    std::size_t most = 0;
    for (const auto& [label, count] : entries) {
        *set << static_cast<qreal>(count);
        categories << qs(label);
        most = std::max(most, count);
    }
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    // Month labels stand upright so that two years of them fit.
    if (!horizontal && categories.size() > 8) names->setLabelsAngle(-90);
    names->setTruncateLabels(false);
    auto* values = new QValueAxis;
    // Whole numbers on the scale: games come whole.
    const std::size_t step = std::max<std::size_t>(1, (most + 4) / 5);
    const std::size_t top = std::max<std::size_t>(step, (most + step - 1) / step * step);
    values->setRange(0, static_cast<qreal>(top));
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setTickInterval(static_cast<qreal>(step));
    values->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(values, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(values);
    return chartView(chart, name);
}

QChartView* pieChart(const QString& title, const std::vector<std::pair<std::string, std::size_t>>& entries,
                     const QString& name) {
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* series = new QPieSeries;
    for (const auto& [label, count] : entries) {
        QPieSlice* slice = series->append(qs(label), static_cast<qreal>(count));
        slice->setLabelVisible(true);
    }
    chart->addSeries(series);
    QChartView* view = chartView(chart, name);
    return view;
}

}  // namespace

LibraryWindow::LibraryWindow(LibraryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(std::move(context)), m_job(new Job<void>(QStringLiteral("Working on the replay library"), m_ctx.jobs, this)) {
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(QStringLiteral("Library"));
    resize(980, 640);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("LibraryPages"));
    m_tabs->addTab(buildSearchPage(), QStringLiteral("Search"));
    m_tabs->addTab(buildStatisticsPage(), QStringLiteral("Statistics"));
    m_tabs->addTab(buildDuplicatesPage(), QStringLiteral("Duplicates"));
    m_tabs->addTab(buildFoldersPage(), QStringLiteral("Folders"));
    layout->addWidget(m_tabs, 1);
    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LibraryStatus"));
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("LibraryStop"));
    m_stop->hide();
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_stop);
    layout->addLayout(bottom);
    connect(m_stop, &QPushButton::clicked, m_job, &JobBase::cancel);
    connect(m_job, &JobBase::progressed, this, [this](int done, int total, const QString& text) {
        m_progress->setRange(0, total);
        if (total > 0) m_progress->setValue(done);
        if (!text.isEmpty()) setStatus(text);
    });

    m_watcher = new QFileSystemWatcher(this);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_settle, &QTimer::timeout, this, [this] {
        // Busy: the next quiet moment will do.
        if (busy()) {
            m_settle->start();
            return;
        }
        refreshNow();
    });
    reloadFolders();
    reloadSavedSearches();
    setStatus(QStringLiteral("Ready"));
}

LibraryWindow::~LibraryWindow() = default;

QWidget* LibraryWindow::buildSearchPage() {
    auto* page = new QWidget(this);
    auto* split = new QSplitter(Qt::Horizontal, page);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(split);

    auto* criteria = new QWidget(split);
    auto* form = new QFormLayout(criteria);
    m_gameList = new QListWidget(criteria);
    m_gameList->setObjectName(QStringLiteral("LibraryGames"));
    for (int g = 0; g < kGameCount; ++g) {
        auto* item = new QListWidgetItem(qs(m_ctx.games[g].Title), m_gameList);
        item->setData(Qt::UserRole, g);
        item->setToolTip(qs(m_ctx.games[g].Title));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(g == kZH ? Qt::Checked : Qt::Unchecked);
    }
    m_gameList->setMaximumHeight(150);
    form->addRow(QStringLiteral("Games"), m_gameList);
    auto edit = [criteria](const char* name, const QString& hint) {
        auto* e = new QLineEdit(criteria);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(hint);
        e->setClearButtonEnabled(true);
        return e;
    };
    m_player = edit("LibraryPlayer", QStringLiteral("name, * and ? allowed"));
    m_uid = edit("LibraryUid", QStringLiteral("identity"));
    m_map = edit("LibraryMap", QStringLiteral("map, * and ? allowed"));
    m_type = edit("LibraryType", QStringLiteral("1v1, 2v2..."));
    form->addRow(QStringLiteral("Player"), m_player);
    form->addRow(QStringLiteral("UID"), m_uid);
    form->addRow(QStringLiteral("Map"), m_map);
    form->addRow(QStringLiteral("Game type"), m_type);
    auto dateRow = [&](const QString& caption, QCheckBox*& on, QDateEdit*& date, const QDate& start) {
        auto* row = new QHBoxLayout;
        on = new QCheckBox(criteria);
        date = new QDateEdit(start, criteria);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        date->setEnabled(false);
        connect(on, &QCheckBox::toggled, date, &QWidget::setEnabled);
        row->addWidget(on);
        row->addWidget(date, 1);
        form->addRow(caption, row);
    };
    dateRow(QStringLiteral("Played from"), m_afterOn, m_after, QDate::currentDate().addYears(-1));
    dateRow(QStringLiteral("Played until"), m_beforeOn, m_before, QDate::currentDate());
    auto minutes = [criteria](const char* name) {
        auto* s = new QSpinBox(criteria);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 24 * 60);
        s->setSuffix(QStringLiteral(" min"));
        s->setSpecialValueText(QStringLiteral("any"));
        return s;
    };
    m_minMinutes = minutes("LibraryMinLength");
    m_maxMinutes = minutes("LibraryMaxLength");
    auto* lengths = new QHBoxLayout;
    lengths->addWidget(m_minMinutes);
    lengths->addWidget(new QLabel(QStringLiteral("to"), criteria));
    lengths->addWidget(m_maxMinutes);
    form->addRow(QStringLiteral("Length"), lengths);
    m_searchButton = new QPushButton(QStringLiteral("Search"), criteria);
    m_searchButton->setObjectName(QStringLiteral("LibrarySearch"));
    m_searchButton->setDefault(true);
    connect(m_searchButton, &QPushButton::clicked, this, &LibraryWindow::searchFromPanel);
    for (QLineEdit* e : {m_player, m_uid, m_map, m_type}) {
        connect(e, &QLineEdit::returnPressed, this, &LibraryWindow::searchFromPanel);
    }
    form->addRow(m_searchButton);
    m_saved = new QComboBox(criteria);
    m_saved->setObjectName(QStringLiteral("LibrarySaved"));
    m_saved->setToolTip(QStringLiteral("Saved searches"));
    connect(m_saved, &QComboBox::activated, this, &LibraryWindow::loadSavedSearch);
    auto* savedButtons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save..."), criteria);
    auto* forget = new QPushButton(QStringLiteral("Delete"), criteria);
    connect(save, &QPushButton::clicked, this, &LibraryWindow::saveSearch);
    connect(forget, &QPushButton::clicked, this, &LibraryWindow::deleteSavedSearch);
    savedButtons->addWidget(save);
    savedButtons->addWidget(forget);
    form->addRow(QStringLiteral("Saved"), m_saved);
    form->addRow(savedButtons);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_results = new LibraryResultsModel(m_ctx.games, this);
    m_table = new QTableView(right);
    m_table->setObjectName(QStringLiteral("LibraryResults"));
    m_table->setModel(m_results);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(LibraryResultsModel::File, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->horizontalHeader()->setSectionResizeMode(LibraryResultsModel::Players, QHeaderView::Stretch);
    const std::pair<int, int> widths[] = {{LibraryResultsModel::Played, 118}, {LibraryResultsModel::Game, 52},
                                          {LibraryResultsModel::Map, 130},    {LibraryResultsModel::Length, 56},
                                          {LibraryResultsModel::Type, 48},    {LibraryResultsModel::Rating, 48},
                                          {LibraryResultsModel::File, 150}};
    for (const auto& [column, width] : widths) m_table->setColumnWidth(column, width);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit showReplayRequested(m_results->path(index.row())); });
    m_found = new QLabel(right);
    m_found->setObjectName(QStringLiteral("LibraryFound"));
    rightLayout->addWidget(m_table, 1);
    rightLayout->addWidget(m_found);
    split->setStretchFactor(1, 1);
    split->setSizes({300, 760});
    return page;
}

QWidget* LibraryWindow::buildStatisticsPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    m_statsGame = new QComboBox(page);
    m_statsGame->setObjectName(QStringLiteral("StatsGame"));
    m_statsGame->addItem(QStringLiteral("All games"), -1);
    for (int g = 0; g < kGameCount; ++g) m_statsGame->addItem(qs(m_ctx.games[g].Title), g);
    m_statsPlayer = new QLineEdit(page);
    m_statsPlayer->setObjectName(QStringLiteral("StatsPlayer"));
    m_statsPlayer->setPlaceholderText(QStringLiteral("player name (empty: everybody)"));
    m_statsByUid = new QCheckBox(QStringLiteral("by UID"), page);
    auto* show = new QPushButton(QStringLiteral("Show"), page);
    show->setObjectName(QStringLiteral("StatsShow"));
    auto* png = new QPushButton(QStringLiteral("Export PNG..."), page);
    auto* csv = new QPushButton(QStringLiteral("Export CSV..."), page);
    connect(show, &QPushButton::clicked, this, &LibraryWindow::statisticsFromPanel);
    connect(m_statsPlayer, &QLineEdit::returnPressed, this, &LibraryWindow::statisticsFromPanel);
    connect(png, &QPushButton::clicked, this, &LibraryWindow::exportPng);
    connect(csv, &QPushButton::clicked, this, &LibraryWindow::exportCsv);
    row->addWidget(m_statsGame);
    row->addWidget(m_statsPlayer, 1);
    row->addWidget(m_statsByUid);
    row->addWidget(show);
    row->addWidget(png);
    row->addWidget(csv);
    layout->addLayout(row);
    m_statsPanel = new QWidget(page);
    m_statsPanel->setObjectName(QStringLiteral("StatsPanel"));
    auto* panel = new QVBoxLayout(m_statsPanel);
    m_statsSummary = new QLabel(m_statsPanel);
    m_statsSummary->setObjectName(QStringLiteral("StatsSummary"));
    m_statsSummary->setWordWrap(true);
    panel->addWidget(m_statsSummary);
    m_charts = new QGridLayout;
    panel->addLayout(m_charts, 1);
    layout->addWidget(m_statsPanel, 1);
    return page;
}

QWidget* LibraryWindow::buildDuplicatesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    auto* findButton = new QPushButton(QStringLiteral("Find duplicates"), page);
    findButton->setObjectName(QStringLiteral("DupesFind"));
    auto* trash = new QPushButton(QStringLiteral("Move checked files to the trash..."), page);
    trash->setObjectName(QStringLiteral("DupesTrash"));
    connect(findButton, &QPushButton::clicked, this, &LibraryWindow::findDuplicates);
    connect(trash, &QPushButton::clicked, this, &LibraryWindow::trashCheckedDuplicates);
    row->addWidget(findButton);
    row->addStretch();
    row->addWidget(trash);
    layout->addLayout(row);
    m_dupes = new QTreeWidget(page);
    m_dupes->setObjectName(QStringLiteral("DupesTree"));
    m_dupes->setHeaderLabels({QStringLiteral("Group / file")});
    m_dupes->setTextElideMode(Qt::ElideMiddle);
    connect(m_dupes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item->parent() != nullptr) emit showReplayRequested(item->data(0, Qt::UserRole).toString());
    });
    layout->addWidget(m_dupes, 1);
    return page;
}

QWidget* LibraryWindow::buildFoldersPage() {
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);
    m_folders = new QListWidget(page);
    m_folders->setObjectName(QStringLiteral("LibraryFolders"));
    layout->addWidget(m_folders, 1);
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add..."), page);
    auto* remove = new QPushButton(QStringLiteral("Remove"), page);
    auto* refresh = new QPushButton(QStringLiteral("Refresh now"), page);
    refresh->setObjectName(QStringLiteral("LibraryRefresh"));
    connect(add, &QPushButton::clicked, this, &LibraryWindow::addFolder);
    connect(remove, &QPushButton::clicked, this, &LibraryWindow::removeFolder);
    connect(refresh, &QPushButton::clicked, this, &LibraryWindow::refreshNow);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(refresh);
    buttons->addStretch();
    layout->addLayout(buttons);
    return page;
}

void LibraryWindow::showPage(Page page) {
    m_tabs->setCurrentIndex(static_cast<int>(page));
}

bool LibraryWindow::busy() const {
    return m_job->running();
}

QString LibraryWindow::statusText() const {
    return m_status->text();
}

void LibraryWindow::setStatus(const QString& text) {
    m_status->setText(text);
}

void LibraryWindow::setBusy(bool busy, const QString& caption) {
    m_progress->setVisible(busy);
    m_stop->setVisible(busy);
    if (busy) {
        m_progress->setRange(0, 0);
        setStatus(caption);
    }
}

bool LibraryWindow::runJob(const QString& caption, std::function<void(ReplayLibrary&, WorkControl&)> work,
                           std::function<void()> done) {
    if (busy()) return false;
    setBusy(true, caption);
    auto notice = std::make_shared<std::string>();
    const bool started = m_job->start(
        [folder = m_ctx.programFolder, &games = m_ctx.games, work = std::move(work), notice](
            JobControl<std::nullptr_t>& w) {
            // The job's own connection: the index is never shared between threads.
            ReplayLibrary::Opened opened = ReplayLibrary::Open(folder, games);
            *notice = opened.notice;
            if (!opened.library) throw std::runtime_error(opened.error);
            work(*opened.library, w);
        },
        [this, notice, done = std::move(done)](JobOutcome<void> outcome) {
            setBusy(false);
            if (!notice->empty()) m_ctx.messages.warning(qs(*notice));
            if (!outcome.ok()) {
                setStatus(QStringLiteral("The library could not be used: ") + outcome.error);
                m_ctx.messages.error(QStringLiteral("The library could not be used: ") + outcome.error);
            } else if (done) {
                done();
            }
            emit jobFinished();
        });
    return started;
}

void LibraryWindow::reloadFolders() {
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    m_folders->clear();
    if (!opened.library) return;
    for (const LibraryFolder& f : opened.library->folders()) {
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2 replays)").arg(qs(f.path)).arg(f.files), m_folders);
        item->setData(Qt::UserRole, qs(f.path));
        item->setToolTip(qs(f.path));
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    }
    watchFolders();
}

QStringList LibraryWindow::folderList() const {
    QStringList out;
    for (int i = 0; i < m_folders->count(); ++i) out << m_folders->item(i)->data(Qt::UserRole).toString();
    return out;
}

void LibraryWindow::watchFolders() {
    if (!m_watcher->directories().isEmpty()) m_watcher->removePaths(m_watcher->directories());
    QStringList dirs;
    for (const QString& root : folderList()) {
        std::vector<QString> stack{root};
        while (!stack.empty() && dirs.size() < kMaxWatched) {
            const QString dir = stack.back();
            stack.pop_back();
            dirs << dir;
            // Links to folders are not followed, as the walk does not follow them.
            for (const QFileInfo& sub :
                 QDir(dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden)) {
                stack.push_back(sub.absoluteFilePath());
            }
        }
    }
    if (!dirs.isEmpty()) m_watcher->addPaths(dirs);
}

void LibraryWindow::addFolder() {
    const QString folder = m_ctx.messages.chooseFolder(QStringLiteral("Add a replay folder"), QDir::homePath());
    if (folder.isEmpty()) return;
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (!opened.library) {
        m_ctx.messages.error(QStringLiteral("The library could not be used: ") + qs(opened.error));
        return;
    }
    opened.library->addFolder(folder.toStdString());
    opened.library.reset();
    reloadFolders();
    refreshNow();
}

void LibraryWindow::removeFolder() {
    QListWidgetItem* item = m_folders->currentItem();
    if (item == nullptr || busy()) return;
    const QString folder = item->data(Qt::UserRole).toString();
    if (!m_ctx.messages.question(QStringLiteral("Remove \"%1\" from the library? Its files stay where they are.")
                                     .arg(folder))) {
        return;
    }
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (opened.library) opened.library->removeFolder(folder.toStdString());
    opened.library.reset();
    reloadFolders();
}

void LibraryWindow::refreshNow() {
    auto counts = std::make_shared<RefreshCounts>();
    runJob(QStringLiteral("Looking through the folders..."),
           [counts](ReplayLibrary& library, WorkControl& work) { *counts = library.refresh(work); },
           [this, counts] {
               reloadFolders();
               QString text = QStringLiteral("indexed %1, re-read %2, removed %3, unreadable %4")
                                  .arg(counts->indexed)
                                  .arg(counts->reread)
                                  .arg(counts->removed)
                                  .arg(counts->unreadable);
               if (counts->stopped) text += QStringLiteral(" (stopped)");
               if (!counts->missing.empty()) {
                   text += QStringLiteral("; missing: ") + qs(counts->missing.front());
               }
               setStatus(text);
           });
}

void LibraryWindow::indexFile(const QString& path) {
    // A job may hold the index: the refresh that follows it will see the file.
    if (busy()) {
        m_settle->start();
        return;
    }
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (opened.library) {
        try {
            opened.library->indexNow(path.toStdString());
        } catch (const std::exception&) {
            m_settle->start();
        }
    }
}

std::optional<LibraryQuery> LibraryWindow::criteriaQuery() const {
    LibraryQuery q;
    for (int i = 0; i < m_gameList->count(); ++i) {
        if (m_gameList->item(i)->checkState() == Qt::Checked) q.games.push_back(m_gameList->item(i)->data(Qt::UserRole).toInt());
    }
    auto text = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
    if (!text(m_player).empty()) q.players.push_back(text(m_player));
    if (!text(m_uid).empty()) q.uids.push_back(text(m_uid));
    if (!text(m_map).empty()) q.maps.push_back(text(m_map));
    if (!text(m_type).empty()) q.find.gameType = text(m_type);
    auto day = [](const QDate& d) { return d.year() * 10000 + d.month() * 100 + d.day(); };
    if (m_afterOn->isChecked()) q.after = day(m_after->date());
    if (m_beforeOn->isChecked()) q.before = day(m_before->date());
    if (m_minMinutes->value() > 0) q.minLength = m_minMinutes->value() * 60;
    if (m_maxMinutes->value() > 0) q.maxLength = m_maxMinutes->value() * 60;
    if (q.games.empty()) return std::nullopt;
    return q;
}

void LibraryWindow::setCriteria(const LibraryQuery& q) {
    for (int i = 0; i < m_gameList->count(); ++i) {
        const int g = m_gameList->item(i)->data(Qt::UserRole).toInt();
        const bool on = std::find(q.games.begin(), q.games.end(), g) != q.games.end();
        m_gameList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    m_player->setText(q.players.empty() ? QString() : qs(q.players.front()));
    m_uid->setText(q.uids.empty() ? QString() : qs(q.uids.front()));
    m_map->setText(q.maps.empty() ? QString() : qs(q.maps.front()));
    m_type->setText(q.find.gameType ? qs(*q.find.gameType) : QString());
    auto date = [](int d) { return QDate(d / 10000, (d / 100) % 100, d % 100); };
    m_afterOn->setChecked(q.after.has_value());
    if (q.after) m_after->setDate(date(*q.after));
    m_beforeOn->setChecked(q.before.has_value());
    if (q.before) m_before->setDate(date(*q.before));
    m_minMinutes->setValue(q.minLength ? *q.minLength / 60 : 0);
    m_maxMinutes->setValue(q.maxLength ? *q.maxLength / 60 : 0);
}

void LibraryWindow::searchFromPanel() {
    const auto query = criteriaQuery();
    if (!query) {
        m_ctx.messages.error(QStringLiteral("Tick at least one game."));
        return;
    }
    search(*query);
}

void LibraryWindow::search(const LibraryQuery& query) {
    auto found = std::make_shared<std::vector<LibraryEntry>>();
    runJob(QStringLiteral("Searching..."),
           [query, found](ReplayLibrary& library, WorkControl&) { *found = library.find(query); },
           [this, found] {
               const std::size_t count = found->size();
               m_results->setEntries(std::move(*found));
               // A new search shows its finds in the walk's order.
               m_table->horizontalHeader()->setSortIndicator(LibraryResultsModel::File, Qt::AscendingOrder);
               m_found->setText(QStringLiteral("Replays found: %1").arg(count));
               setStatus(QStringLiteral("Replays found: %1").arg(count));
           });
}

void LibraryWindow::statisticsFromPanel() {
    StatsRequest request;
    const int game = m_statsGame->currentData().toInt();
    if (game < 0) {
        for (int g = 0; g < kGameCount; ++g) request.games.push_back(g);
    } else {
        request.games = {game};
    }
    const std::string who = m_statsPlayer->text().trimmed().toStdString();
    if (!who.empty()) (m_statsByUid->isChecked() ? request.uid : request.name) = who;
    showStatistics(request);
}

void LibraryWindow::showStatistics(const StatsRequest& request) {
    auto stats = std::make_shared<LibraryStats>();
    auto listed = m_ctx.listedSnapshot ? m_ctx.listedSnapshot() : ListedUid();
    QString title = request.uid ? qs(*request.uid) : request.name ? qs(*request.name) : QStringLiteral("Everybody");
    runJob(QStringLiteral("Counting..."),
           [request, stats, listed, &games = m_ctx.games](ReplayLibrary& library, WorkControl&) {
               *stats = ComputeLibraryStats(library, games, request, listed);
           },
           [this, stats, title] { showStats(*stats, title); });
}

void LibraryWindow::showStats(const LibraryStats& stats, const QString& title) {
    m_stats = stats;
    m_statsTitle = title;
    const double share = stats.games > 0 ? 100.0 * static_cast<double>(stats.flagged) / static_cast<double>(stats.games) : 0.0;
    m_statsSummary->setText(QStringLiteral("<b>%1</b>: %2 games, %3 played; %4 games (%5 %) with a player on a "
                                           "map-hacker or special list.")
                                .arg(title.toHtmlEscaped())
                                .arg(stats.games)
                                .arg(playTime(stats.seconds))
                                .arg(stats.flagged)
                                .arg(share, 0, 'f', 1));
    while (QLayoutItem* item = m_charts->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    std::vector<std::pair<std::string, std::size_t>> months(stats.months.begin(), stats.months.end());
    if (months.size() > 24) months.erase(months.begin(), months.end() - 24);
    m_charts->addWidget(barChart(QStringLiteral("Games per month"), months, false, QStringLiteral("ChartMonths")), 0, 0);
    m_charts->addWidget(pieChart(QStringLiteral("Factions"), top(stats.factions, 8), QStringLiteral("ChartFactions")), 0, 1);
    auto maps = top(stats.maps, kTopEntries);
    std::reverse(maps.begin(), maps.end());
    m_charts->addWidget(barChart(QStringLiteral("Maps"), maps, true, QStringLiteral("ChartMaps")), 1, 0);
    auto opponents = top(stats.opponents, kTopEntries);
    std::reverse(opponents.begin(), opponents.end());
    m_charts->addWidget(barChart(QStringLiteral("Top opponents"), opponents, true, QStringLiteral("ChartOpponents")),
                        1, 1);
    setStatus(QStringLiteral("Statistics of %1: %2 games").arg(title).arg(stats.games));
}

void LibraryWindow::exportPng() {
    const QString file = m_ctx.messages.chooseSaveFile(QStringLiteral("Export the charts"),
                                                        QStringLiteral("PNG pictures (*.png)"), QStringLiteral("png"));
    if (file.isEmpty()) return;
    if (!m_statsPanel->grab().save(file, "PNG")) m_ctx.messages.error(QStringLiteral("Can't write %1").arg(file));
}

void LibraryWindow::exportCsv() {
    const QString file = m_ctx.messages.chooseSaveFile(QStringLiteral("Export the statistics"),
                                                        QStringLiteral("CSV files (*.csv)"), QStringLiteral("csv"));
    if (file.isEmpty()) return;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_ctx.messages.error(QStringLiteral("Can't write %1: %2").arg(file, out.errorString()));
        return;
    }
    QTextStream s(&out);
    auto quoted = [](const std::string& text) {
        QString q = qs(text);
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    };
    s << "Kind,Name,Count\n";
    s << "Games," << quoted(m_statsTitle.toStdString()) << ',' << m_stats.games << '\n';
    s << "Seconds," << quoted(m_statsTitle.toStdString()) << ',' << m_stats.seconds << '\n';
    s << "Flagged," << quoted(m_statsTitle.toStdString()) << ',' << m_stats.flagged << '\n';
    for (const auto& [kind, counts] : {std::pair{"Month", &m_stats.months}, std::pair{"Faction", &m_stats.factions},
                                       std::pair{"Map", &m_stats.maps}, std::pair{"Opponent", &m_stats.opponents},
                                       std::pair{"Teammate", &m_stats.teammates}}) {
        for (const auto& [name, count] : *counts) s << kind << ',' << quoted(name) << ',' << count << '\n';
    }
    s.flush();
    if (out.error() != QFileDevice::NoError) m_ctx.messages.error(QStringLiteral("Can't write %1").arg(file));
}

void LibraryWindow::findDuplicates() {
    auto groups = std::make_shared<std::vector<DuplicateGroup>>();
    runJob(QStringLiteral("Looking for duplicates..."),
           [groups](ReplayLibrary& library, WorkControl& work) {
               library.refresh(work);
               *groups = FindDuplicates(library);
           },
           [this, groups] {
               m_dupes->clear();
               for (const DuplicateGroup& g : *groups) {
                   auto* top = new QTreeWidgetItem(m_dupes);
                   top->setText(0, QStringLiteral("%1 (%2 files)").arg(QString::fromLatin1(DuplicateKindText(g.kind)))
                                       .arg(g.files.size()));
                   for (std::size_t i = 0; i < g.files.size(); ++i) {
                       auto* item = new QTreeWidgetItem(top);
                       item->setText(0, qs(g.files[i]));
                       item->setToolTip(0, qs(g.files[i]));
                       item->setData(0, Qt::UserRole, qs(g.files[i]));
                       // The first of each group stays unless the user says otherwise.
                       item->setCheckState(0, i == 0 ? Qt::Unchecked : Qt::Checked);
                   }
                   top->setExpanded(true);
               }
               setStatus(QStringLiteral("Duplicate groups: %1").arg(groups->size()));
           });
}

void LibraryWindow::trashCheckedDuplicates() {
    QStringList files;
    for (int i = 0; i < m_dupes->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_dupes->topLevelItem(i);
        for (int k = 0; k < group->childCount(); ++k) {
            if (group->child(k)->checkState(0) == Qt::Checked) files << group->child(k)->data(0, Qt::UserRole).toString();
        }
    }
    if (files.isEmpty() || m_ctx.trash == nullptr) return;
    if (!m_ctx.messages.question(QStringLiteral("Move %1 files to the trash?").arg(files.size()))) return;
    QStringList failed;
    for (const QString& f : files) {
        const std::string why = m_ctx.trash->moveToTrash(f.toStdString());
        if (!why.empty()) failed << f + QStringLiteral(": ") + qs(why);
    }
    if (!failed.isEmpty()) m_ctx.messages.error(failed.join(QLatin1Char('\n')));
    findDuplicates();
}

void LibraryWindow::reloadSavedSearches() {
    m_saved->clear();
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (!opened.library) return;
    for (const auto& [name, arguments] : opened.library->savedSearches()) {
        QStringList list;
        for (const std::string& a : arguments) list << qs(a);
        m_saved->addItem(qs(name), list);
    }
}

void LibraryWindow::saveSearch() {
    const auto query = criteriaQuery();
    if (!query) return;
    const auto name = m_ctx.messages.askText(QStringLiteral("Save the search"), QStringLiteral("Name"));
    if (!name || name->trimmed().isEmpty()) return;
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (!opened.library) return;
    opened.library->saveSearch(name->trimmed().toStdString(), QueryToArguments(*query, m_ctx.games));
    opened.library.reset();
    reloadSavedSearches();
    m_saved->setCurrentIndex(m_saved->findText(name->trimmed()));
}

void LibraryWindow::loadSavedSearch(int index) {
    if (index < 0) return;
    std::vector<std::string> arguments;
    for (const QString& a : m_saved->itemData(index).toStringList()) arguments.push_back(a.toStdString());
    std::string why;
    const auto query = QueryFromArguments(arguments, m_ctx.games, &why);
    if (!query) {
        m_ctx.messages.error(QStringLiteral("This saved search cannot be used: ") + qs(why));
        return;
    }
    setCriteria(*query);
    search(*query);
}

void LibraryWindow::deleteSavedSearch() {
    const QString name = m_saved->currentText();
    if (name.isEmpty()) return;
    ReplayLibrary::Opened opened = ReplayLibrary::Open(m_ctx.programFolder, m_ctx.games);
    if (opened.library) opened.library->deleteSearch(name.toStdString());
    opened.library.reset();
    reloadSavedSearches();
}

}  // namespace vx
