/*
 * Builds the library window: four pages on tabs that share one LibraryJobRunner, with a status
 * line, a results-known label, a progress bar and a Stop button under them. The runner's signals
 * drive that bottom row, and every page's status text goes to the same label. Folder changes reach
 * the index in steps. Each new snapshot sets which folders the file-system watcher watches. A
 * change restarts a single-shot settle timer, and its timeout runs a refresh followed by reading
 * bodies. Single files to index are queued and handed to the runner when it is free, which is
 * checked again after every finished job.
 */
#include "library/ui/LibraryWindow.h"

#include <QDir>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "library/ui/LibraryDuplicatesPage.h"
#include "library/ui/LibraryJobRunner.h"
#include "library/ui/LibrarySearchPage.h"
#include "library/ui/LibraryStatisticsPage.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// A change in a watched folder is looked at once the folder has been quiet this long.
constexpr int kSettleMs = 3000;
// Watching stops at this many folders (the system's own limit is near).
constexpr int kMaxWatched = 2000;

}  // namespace

LibraryWindow::LibraryWindow(LibraryWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ctx(std::move(context)) {
    setObjectName(QStringLiteral("LibraryWindow"));
    setWindowTitle(QStringLiteral("Library"));
    resize(1060, 700);
    // The runner is a child of the window, so Qt deletes it with the window. Each page only holds
    // a reference to it.
    m_runner = new LibraryJobRunner(m_ctx.games, m_ctx.programFolder, m_ctx.jobs, this);
    auto* layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("LibraryPages"));
    m_search = new LibrarySearchPage(m_ctx.games, *m_runner, m_ctx.messages, this);
    m_stats = new LibraryStatisticsPage(m_ctx.games, *m_runner, m_ctx.messages, m_ctx.listedSnapshot, this);
    m_dupes = new LibraryDuplicatesPage(*m_runner, m_ctx.messages, m_ctx.trash, this);
    m_folders = new LibraryFoldersPage(m_ctx.games, *m_runner, m_ctx.messages, m_ctx.foundFolders, this);
    // showPage uses the Page value as the tab index, so the order of these tabs must match that
    // enum.
    m_tabs->addTab(m_search, QStringLiteral("Search"));
    m_tabs->addTab(m_stats, QStringLiteral("Statistics"));
    m_tabs->addTab(m_dupes, QStringLiteral("Duplicates"));
    m_tabs->addTab(m_folders, QStringLiteral("Folders"));
    layout->addWidget(m_tabs, 1);

    auto* bottom = new QHBoxLayout;
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LibraryStatus"));
    m_status->setMinimumWidth(80);
    // The Ignored width keeps a long status from widening the window. setStatus also puts the full
    // text in the tip.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_results = new QLabel(this);
    m_results->setObjectName(QStringLiteral("LibraryResultsKnown"));
    m_progress = new QProgressBar(this);
    m_progress->setMaximumWidth(220);
    m_progress->hide();
    m_stop = new QPushButton(QStringLiteral("Stop"), this);
    m_stop->setObjectName(QStringLiteral("LibraryStop"));
    m_stop->hide();
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_results);
    bottom->addWidget(m_progress);
    bottom->addWidget(m_stop);
    layout->addLayout(bottom);

    connect(m_stop, &QPushButton::clicked, m_runner, &LibraryJobRunner::cancel);
    // A busy job starts with a 0–0 range, which Qt draws as an indeterminate bar until progressed
    // gives a total. When idle, the bar and Stop hide and the status keeps its last text.
    connect(m_runner, &LibraryJobRunner::busyChanged, this, [this](bool busy, const QString& caption) {
        m_progress->setVisible(busy);
        m_stop->setVisible(busy);
        if (busy) {
            m_progress->setRange(0, 0);
            setStatus(caption);
        }
    });
    connect(m_runner, &LibraryJobRunner::progressed, this, [this](int done, int total, const QString& text) {
        // A total of 0 keeps the bar indeterminate. Example: done 30 of total 120 fills a quarter
        // of the bar.
        m_progress->setRange(0, total);
        if (total > 0) m_progress->setValue(done);
        if (!text.isEmpty()) setStatus(text);
    });
    connect(m_runner, &LibraryJobRunner::resultsProgressed, this,
            [this](std::size_t known, std::size_t games, bool reading) {
                m_results->setText(QStringLiteral("results known for %1 of %2 games").arg(known).arg(games));
                m_results->setToolTip(reading ? QStringLiteral("The games' results are being read")
                                              : QStringLiteral("Who won, APM and real lengths, read from the games"));
            });
    // A failure goes both to the status line and to an error message.
    connect(m_runner, &LibraryJobRunner::failed, this, [this](const QString& why) {
        setStatus(QStringLiteral("The library could not be used: ") + why);
        m_ctx.messages.error(QStringLiteral("The library could not be used: ") + why);
    });
    connect(m_runner, &LibraryJobRunner::notice, this, [this](const QString& text) { m_ctx.messages.warning(text); });
    // Files queued while the job ran are started as soon as it ends, after jobFinished is emitted.
    connect(m_runner, &LibraryJobRunner::finished, this, [this] {
        emit jobFinished();
        indexWaitingFiles();
    });
    // The folder list can change with each snapshot, so the watched set is rebuilt every time.
    connect(m_runner, &LibraryJobRunner::snapshotChanged, this, &LibraryWindow::watchFolders);
    connect(m_search, &LibrarySearchPage::statusText, this, &LibraryWindow::setStatus);
    connect(m_stats, &LibraryStatisticsPage::statusText, this, &LibraryWindow::setStatus);
    connect(m_dupes, &LibraryDuplicatesPage::statusText, this, &LibraryWindow::setStatus);
    connect(m_folders, &LibraryFoldersPage::statusText, this, &LibraryWindow::setStatus);
    connect(m_runner, &LibraryJobRunner::bodiesFinished, this, &LibraryWindow::resultsPassFinished);
    connect(m_search, &LibrarySearchPage::showReplayRequested, this, &LibraryWindow::showReplayRequested);
    connect(m_dupes, &LibraryDuplicatesPage::showReplayRequested, this, &LibraryWindow::showReplayRequested);
    connect(m_folders, &LibraryFoldersPage::refreshRequested, this, &LibraryWindow::refreshNow);

    m_watcher = new QFileSystemWatcher(this);
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(kSettleMs);
    // Every change restarts the timer, so a burst of changes gives one refresh, 3000 ms after the
    // last of them.
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, m_settle, qOverload<>(&QTimer::start));
    connect(m_settle, &QTimer::timeout, this, [this] {
        // Busy: the next quiet moment will do.
        if (busy()) {
            // While a job runs, the timer is restarted instead of dropping the refresh.
            m_settle->start();
            return;
        }
        refreshNow();
    });
    // The folders, saved searches and results known, read off the GUI thread.
    m_runner->run(QStringLiteral("Opening the library..."), {});
    setStatus(QStringLiteral("Ready"));
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::showPage(Page page) {
    m_tabs->setCurrentIndex(static_cast<int>(page));
}

bool LibraryWindow::busy() const {
    return m_runner->busy();
}

QString LibraryWindow::statusText() const {
    return m_status->text();
}

QString LibraryWindow::resultsText() const {
    return m_results->text();
}

void LibraryWindow::setStatus(const QString& text) {
    m_status->setText(text);
    m_status->setToolTip(text);
}

LibraryResultsModel& LibraryWindow::results() {
    return m_search->results();
}

const LibraryStats& LibraryWindow::shownStats() const {
    return m_stats->shownStats();
}

QWidget* LibraryWindow::statisticsPanel() const {
    return m_stats->panel();
}

QTreeWidget* LibraryWindow::duplicates() const {
    return m_dupes->tree();
}

QStringList LibraryWindow::folderList() const {
    return m_folders->folderList();
}

void LibraryWindow::search(const LibraryQuery& query) {
    m_search->search(query);
}

void LibraryWindow::showStatistics(const StatsRequest& request) {
    m_stats->showStatistics(request);
}

void LibraryWindow::findDuplicates() {
    m_dupes->findDuplicates();
}

void LibraryWindow::watchFolders() {
    // Everything is unwatched first, so folders taken off the list stop being watched.
    if (!m_watcher->directories().isEmpty()) m_watcher->removePaths(m_watcher->directories());
    QStringList dirs;
    for (const QString& root : folderList()) {
        std::vector<QString> stack{root};
        // Depth-first walk over each root's folders. The cap counts folders from all roots
        // together. Example: once 2000 are collected in the first root, later roots get no folder
        // watched.
        while (!stack.empty() && dirs.size() < kMaxWatched) {
            const QString dir = stack.back();
            stack.pop_back();
            // A folder is counted before its subfolders are listed.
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

void LibraryWindow::refreshNow() {
    // Shared so the work lambda can fill what the done lambda reports, as in the search page.
    auto counts = std::make_shared<RefreshCounts>();
    const bool started = m_runner->run(
        QStringLiteral("Looking through the folders..."),
        [counts](ReplayLibrary& library, WorkControl& work) { *counts = library.refresh(work); },
        [this, counts] {
            QString text = QStringLiteral("indexed %1, re-read %2, removed %3, unreadable %4")
                               .arg(counts->indexed)
                               .arg(counts->reread)
                               .arg(counts->removed)
                               .arg(counts->unreadable);
            if (counts->stopped) text += QStringLiteral(" (stopped)");
            // Only the first missing folder is named.
            if (!counts->missing.empty()) text += QStringLiteral("; missing: ") + qs(counts->missing.front());
            setStatus(text);
            // The bodies of what is new, in the background.
            m_runner->readBodies();
        });
    // A busy runner does not lose the refresh: the settle timer tries again after 3000 ms.
    if (!started) m_settle->start();
}

void LibraryWindow::indexFile(const QString& path) {
    // The path is queued first, and runs now if the runner is free, otherwise when the current job
    // finishes.
    m_waitingFiles << path;
    if (!busy()) indexWaitingFiles();
}

void LibraryWindow::indexWaitingFiles() {
    // With an empty queue or a busy runner, nothing happens here; the finished handler calls this
    // again.
    if (m_waitingFiles.isEmpty() || busy()) return;
    std::vector<std::string> files;
    for (const QString& f : m_waitingFiles) files.push_back(f.toStdString());
    // The queue is cleared once copied, so a path added during this job waits for the next round.
    m_waitingFiles.clear();
    m_runner->run(QStringLiteral("Indexing the saved replay..."),
                  [files](ReplayLibrary& library, WorkControl&) {
                      for (const std::string& f : files) library.indexNow(f);
                  },
                  [this] { m_runner->readBodies(); });
}

}  // namespace vx
