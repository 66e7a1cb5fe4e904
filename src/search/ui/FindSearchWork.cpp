/*
 * Runs the Find window's two searches on a worker thread through a JobControl. FindInFolder walks
 * a folder and streams matching cards through work.partial. RefineFound rechecks a given list of
 * files and returns the indexes of those to drop. Both share the job's stop token with
 * SearchRunner and report progress as files are checked.
 */
#include "search/ui/FindSearchWork.h"

#include <QElapsedTimer>

#include "replays/GameCatalogue.h"
#include "search/FolderWalk.h"
#include "search/SearchRunner.h"

namespace vx {

namespace {
constexpr int kBatchMs = 100;
constexpr std::size_t kBatchCards = 64;
}  // namespace

std::vector<int> FindInFolder(const SearchCriteria& criteria, const std::filesystem::path& root, bool subfolders,
                              const GameCatalogue& games, JobControl<std::vector<ResultCard>>& work) {
    const std::stop_token stop = work.stopToken();
    // The walk takes the replay extensions of the game chosen in the criteria.
    const FolderWalkResult walk = WalkReplayFolder(root, ReplayExtensionsOf(games[criteria.game]), subfolders, stop);
    work.progress(0, walk.files.size(), {});
    std::vector<ResultCard> batch;
    QElapsedTimer clock;
    clock.start();
    auto flush = [&] {
        work.partial(std::move(batch));
        batch = {};
        clock.restart();
    };
    const SearchRunner runner(games, criteria);
    runner.run(
        walk.files, stop,
        [&](const SearchMatch& m) {
            batch.push_back(ResultCard::Build(m.file, m.read, games));
            // The size and time limits are tested only when a match arrives, so a batch can sit
            // while non-matching files are checked; the final flush sends whatever is left.
            if (batch.size() >= kBatchCards || clock.elapsed() >= kBatchMs) flush();
        },
        [&](std::size_t done, std::size_t total) { work.progress(done, total, {}); });
    if (!batch.empty()) flush();
    // The cards have all left through partial, so the job's result is empty.
    return {};
}

std::vector<int> RefineFound(const SearchCriteria& criteria, const std::vector<std::filesystem::path>& files,
                             const GameCatalogue& games, JobControl<std::vector<ResultCard>>& work) {
    const std::stop_token stop = work.stopToken();
    std::vector<bool> keep(files.size(), false);
    std::size_t checked = 0;
    const SearchRunner runner(games, criteria);
    runner.run(
        files, stop, [&](const SearchMatch& m) { keep[m.index] = true; },
        [&](std::size_t done, std::size_t total) {
            checked = done;
            work.progress(done, total, {});
        });
    std::vector<int> drop;
    // The loop treats only the first checked indexes as looked at. For example, with 10 files, a
    // stop at 4 done and only file 1 matching, it drops {0, 2, 3}.
    for (std::size_t i = 0; i < checked && i < keep.size(); ++i) {
        if (!keep[i]) drop.push_back(static_cast<int>(i));
    }
    return drop;
}

}  // namespace vx
