#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <optional>

#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/ui/LibraryFoldersPage.h"

class QFileSystemWatcher;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;
class QTreeWidget;

namespace vx {

class GameCatalogue;
class JobTracker;
class LibraryDuplicatesPage;
class LibraryJobRunner;
class LibraryResultsModel;
class LibrarySearchPage;
class LibraryStatisticsPage;
class UserMessages;
namespace platform {
class Trash;
}

// What the Library window works with.
struct LibraryWindowContext {
    const GameCatalogue& games;
    std::filesystem::path programFolder;
    UserMessages& messages;
    platform::Trash* trash = nullptr;
    // Makes, on the GUI thread, a test of whether an identity is on a game's
    // map-hacker or special list that a job may use on its own thread.
    std::function<ListedUids()> listedSnapshot;
    JobTracker* jobs = nullptr;
    // The replay folders of the games the program found.
    std::function<FoundFolders()> foundFolders;
};

// "Library": every replay of the player's folders, in four pages (Search,
// Statistics, Duplicates, Folders) over one runner of jobs. The folders are
// watched and refreshed when they change; after each refresh the games'
// bodies are read in the background and the window says for how many
// games the results are known. Every long step shows progress and Stop.
class LibraryWindow final : public QWidget {
    Q_OBJECT

public:
    explicit LibraryWindow(LibraryWindowContext context, QWidget* parent = nullptr);
    ~LibraryWindow() override;

    enum Page { SearchPage, StatisticsPage, DuplicatesPage, FoldersPage };
    void showPage(Page page);

    void refreshNow();
    void search(const LibraryQuery& query);
    void showStatistics(const StatsRequest& request);
    void findDuplicates();
    // A replay just saved by the engine: into the index once the library is free.
    void indexFile(const QString& path);
    bool busy() const;

    LibraryResultsModel& results();
    const LibraryStats& shownStats() const;
    QString statusText() const;
    QString resultsText() const;
    QWidget* statisticsPanel() const;
    QTreeWidget* duplicates() const;
    QStringList folderList() const;
    LibrarySearchPage& searchPage() { return *m_search; }
    LibraryFoldersPage& foldersPage() { return *m_folders; }
    LibraryDuplicatesPage& duplicatesPage() { return *m_dupes; }

signals:
    // A result was double-clicked: the main window shows it.
    void showReplayRequested(const QString& path);
    void jobFinished();
    // The results pass ended (done or stopped).
    void resultsPassFinished();

private:
    void setStatus(const QString& text);
    void watchFolders();
    void indexWaitingFiles();

    LibraryWindowContext m_ctx;
    LibraryJobRunner* m_runner;
    QTabWidget* m_tabs;
    LibrarySearchPage* m_search;
    LibraryStatisticsPage* m_stats;
    LibraryDuplicatesPage* m_dupes;
    LibraryFoldersPage* m_folders;
    QLabel* m_status;
    QLabel* m_results;
    QProgressBar* m_progress;
    QPushButton* m_stop;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
    QStringList m_waitingFiles;
};

}  // namespace vx
