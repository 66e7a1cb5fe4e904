#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

#include "library/LibraryStats.h"
#include "library/ReplayLibrary.h"
#include "uikit/Job.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFileSystemWatcher;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QTimer;
class QTreeWidget;

namespace vx {

class GameCatalogue;
class WorkControl;
class JobTracker;
class LibraryResultsModel;
class UserMessages;
struct LibraryQuery;
struct ReplaySummary;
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
    std::function<ListedUid()> listedSnapshot;
    JobTracker* jobs = nullptr;
};

// "Library": every replay of the player's folders. Folders (add, remove,
// refresh, watched for changes), a search over the index with saved
// searches and a results table for any number of rows, statistics with
// charts (PNG and CSV export) and duplicate groups. Every long step is a job
// with progress and Stop; the window stays in use.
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
    // A replay just saved by the engine: into the index at once.
    void indexFile(const QString& path);
    bool busy() const;

    LibraryResultsModel& results() { return *m_results; }
    const LibraryStats& shownStats() const { return m_stats; }
    QString statusText() const;
    QWidget* statisticsPanel() const { return m_statsPanel; }
    QTreeWidget* duplicates() const { return m_dupes; }
    QStringList folderList() const;
    // What the criteria panel asks for now (nullopt: nothing to search by).
    std::optional<LibraryQuery> criteriaQuery() const;
    void setCriteria(const LibraryQuery& query);

signals:
    // A result was double-clicked: the main window shows it.
    void showReplayRequested(const QString& path);
    void jobFinished();

private:
    QWidget* buildSearchPage();
    QWidget* buildStatisticsPage();
    QWidget* buildDuplicatesPage();
    QWidget* buildFoldersPage();
    // Runs work off the GUI thread with its own connection to the index.
    bool runJob(const QString& caption, std::function<void(ReplayLibrary&, WorkControl&)> work,
                std::function<void()> done);
    void setBusy(bool busy, const QString& caption = {});
    void setStatus(const QString& text);
    void reloadFolders();
    void watchFolders();
    void addFolder();
    void removeFolder();
    void searchFromPanel();
    void statisticsFromPanel();
    void showStats(const LibraryStats& stats, const QString& title);
    void exportPng();
    void exportCsv();
    void saveSearch();
    void loadSavedSearch(int index);
    void deleteSavedSearch();
    void reloadSavedSearches();
    void trashCheckedDuplicates();

    LibraryWindowContext m_ctx;
    Job<void>* m_job;
    QTabWidget* m_tabs;
    QLabel* m_status;
    QProgressBar* m_progress;
    QPushButton* m_stop;
    // Search.
    QListWidget* m_gameList;
    QLineEdit* m_player;
    QLineEdit* m_uid;
    QLineEdit* m_map;
    QLineEdit* m_type;
    QCheckBox* m_afterOn;
    QDateEdit* m_after;
    QCheckBox* m_beforeOn;
    QDateEdit* m_before;
    QSpinBox* m_minMinutes;
    QSpinBox* m_maxMinutes;
    QComboBox* m_saved;
    QPushButton* m_searchButton;
    LibraryResultsModel* m_results;
    QTableView* m_table;
    QLabel* m_found;
    // Statistics.
    QComboBox* m_statsGame;
    QLineEdit* m_statsPlayer;
    QCheckBox* m_statsByUid;
    QLabel* m_statsSummary;
    QWidget* m_statsPanel;
    QGridLayout* m_charts;
    LibraryStats m_stats;
    QString m_statsTitle;
    // Duplicates.
    QTreeWidget* m_dupes;
    // Folders.
    QListWidget* m_folders;
    QFileSystemWatcher* m_watcher;
    QTimer* m_settle;
};

}  // namespace vx
