#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "library/ReplayLibrary.h"
#include "uikit/Job.h"

namespace vx {

class GameCatalogue;
class JobTracker;
class WorkControl;

// What the Library's pages show of the index besides a job's own result:
// the folders, the saved searches and how many results are known. Read at
// the end of every job, on the job's thread.
struct LibrarySnapshot {
    std::vector<LibraryFolder> folders;
    std::vector<std::pair<std::string, std::vector<std::string>>> searches;
    ResultsKnown results;
};

// Every use of the library index by the Library window: each runs off the
// GUI thread on a connection of its own. One job of the window's at a time
// (a search, a refresh, statistics, a folder change...), and beside it the
// results pass, which reads the bodies in the background and never holds up
// a search. Both end with a fresh snapshot for the pages.
class LibraryJobRunner final : public QObject {
    Q_OBJECT

public:
    using Work = std::function<void(ReplayLibrary&, WorkControl&)>;

    LibraryJobRunner(const GameCatalogue& games, std::filesystem::path programFolder, JobTracker* jobs,
                     QObject* parent = nullptr);

    // False when a job of the window runs already. done runs on the GUI
    // thread after a work that returned.
    bool run(const QString& caption, Work work, std::function<void()> done = {});
    // Starts the results pass unless it runs.
    void readBodies();
    bool busy() const;
    bool readingBodies() const;
    void cancel();
    void cancelBodies();
    const LibrarySnapshot& snapshot() const { return m_snapshot; }

signals:
    void busyChanged(bool busy, const QString& caption);
    void progressed(int done, int total, const QString& text);
    void resultsProgressed(std::size_t known, std::size_t games, bool reading);
    void snapshotChanged();
    // A job could not open or use the index.
    void failed(const QString& why);
    // A notice of the index's opening (a damaged index moved aside), said once.
    void notice(const QString& text);
    void finished();
    // The results pass ended (done, stopped or failed).
    void bodiesFinished();

private:
    struct Ended {
        LibrarySnapshot snapshot;
        std::string notice;
    };
    // Opens the index for one job, runs the work and reads the snapshot.
    static Ended runOnIndex(const std::filesystem::path& programFolder, const GameCatalogue& games, const Work& work,
                            WorkControl& control);
    void apply(const Ended& ended);

    const GameCatalogue& m_games;
    std::filesystem::path m_programFolder;
    Job<Ended>* m_job;
    Job<Ended>* m_bodies;
    LibrarySnapshot m_snapshot;
};

}  // namespace vx
