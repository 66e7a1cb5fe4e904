/*
 * Runs a search over a list of files, reading each file on its own and testing it with
 * MatchesSearch. Files are read either one by one on the calling thread or on worker threads whose
 * results the calling thread hands on in list order. Either way, onMatch and progress run only on
 * the caller.
 */
#include "search/SearchRunner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "core/ParallelEach.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "search/ReplayMatcher.h"

namespace vx {

SearchRunner::SearchRunner(const GameCatalogue& games, SearchCriteria criteria, unsigned threads)
    : m_games(games), m_criteria(std::move(criteria)), m_threads(threads) {
    // Zero takes the count that ReadingThreads gives.
    if (m_threads == 0) m_threads = ReadingThreads();
}

ReplayRead SearchRunner::read(const std::filesystem::path& file) const {
    // Each file is read as a fresh program reads it: no hooks, no dialog, no
    // preference carried over from the file before.
    ReplayContext ctx(m_games);
    unsigned options = kBuildGameType | kNoDatabaseUpdate;
    // The rating marker is skipped unless the criteria need it or setReadsRating asked for it.
    if (!m_criteria.needsRating() && !m_readsRating) options |= kNoRatingMarker;
    return ReadReplay(ctx, file.string(), options);
}

SearchRunner::Outcome SearchRunner::run(const std::vector<std::filesystem::path>& files, std::stop_token stop,
                                        const MatchSink& onMatch, const Progress& progress) const {
    Outcome outcome;
    const GameClass& game = m_games[m_criteria.game];
    // Runs on worker threads as well; it reaches the runner only through const members and the
    // shared file list.
    auto judge = [&](std::size_t i) -> std::optional<SearchMatch> {
        ReplayRead r = read(files[i]);
        if (!MatchesSearch(m_criteria, r, game)) return std::nullopt;
        return SearchMatch{i, files[i], std::move(r)};
    };

    // With one thread or fewer than two files, no pool is started.
    if (m_threads <= 1 || files.size() < 2) {
        for (std::size_t i = 0; i < files.size(); ++i) {
            if (stop.stop_requested()) {
                outcome.stopped = true;
                break;
            }
            if (auto m = judge(i)) {
                ++outcome.found;
                onMatch(*m);
            }
            ++outcome.read;
            if (progress) progress(outcome.read, files.size());
        }
        return outcome;
    }

    // Workers take the next file by number; the calling thread hands the
    // results on in order as soon as each one is there.
    struct Slot {
        bool done = false;
        std::optional<SearchMatch> match;
    };
    // One slot per file, written by whichever worker took that index and read by the caller, both
    // under lock.
    std::vector<Slot> slots(files.size());
    std::mutex lock;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> quit{false};
    // A stop wakes the hand-back loop even when no worker is left to do so.
    std::stop_callback wake(stop, [&] {
        std::lock_guard<std::mutex> guard(lock);
        ready.notify_all();
    });
    {
        std::vector<std::jthread> workers;
        const unsigned count = std::min<std::size_t>(m_threads, files.size());
        for (unsigned w = 0; w < count; ++w) {
            workers.emplace_back([&] {
                for (;;) {
                    // quit is set once the caller stops handing results on; a worker finishes the
                    // file in hand and takes no more.
                    if (quit.load() || stop.stop_requested()) return;
                    const std::size_t i = next.fetch_add(1);
                    if (i >= files.size()) return;
                    std::optional<SearchMatch> m = judge(i);
                    {
                        std::lock_guard<std::mutex> guard(lock);
                        slots[i].match = std::move(m);
                        slots[i].done = true;
                    }
                    ready.notify_all();
                }
            });
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            std::optional<SearchMatch> m;
            {
                std::unique_lock<std::mutex> guard(lock);
                // Waits for file i exactly, so finds are reported in list order even when later
                // files finish first.
                ready.wait(guard, [&] { return slots[i].done || stop.stop_requested(); });
                if (!slots[i].done) {
                    outcome.stopped = true;
                    break;
                }
                m = std::move(slots[i].match);
            }
            // A stop also ends the loop when the result is already there, so no find is reported
            // after the stop.
            if (stop.stop_requested()) {
                outcome.stopped = true;
                break;
            }
            if (m) {
                ++outcome.found;
                onMatch(*m);
            }
            ++outcome.read;
            if (progress) progress(outcome.read, files.size());
        }
        // The jthread destructors at the end of this block join the workers, so slots, lock and
        // the callback outlive every worker.
        quit = true;
        ready.notify_all();
    }
    return outcome;
}

}  // namespace vx
