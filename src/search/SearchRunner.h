#pragma once

#include <filesystem>
#include <functional>
#include <stop_token>
#include <vector>

#include "replays/ReplayRead.h"
#include "search/SearchCriteria.h"

namespace vx {

class GameCatalogue;

// One replay a search found.
struct SearchMatch {
    std::size_t index = 0;  // position of the file in the list searched
    std::filesystem::path file;
    ReplayRead read;
};

// Reads a list of files and reports, in the list's order, those that match
// the criteria. Files are read on a small pool of worker threads, each from a
// fresh summary (options: build game type, no database update, by the local
// path, silently; the rating marker only when rating is a criterion), and the
// finds are handed back in order, so the outcome is the same as reading one
// file after another. Unreadable files and files of other games are skipped.
class SearchRunner final {
public:
    // threads 0 takes the machine's cores (at most four); 1 reads on the calling thread.
    SearchRunner(const GameCatalogue& games, SearchCriteria criteria, unsigned threads = 0);

    struct Outcome {
        std::size_t found = 0;
        std::size_t read = 0;  // files looked at before the end or the stop
        bool stopped = false;
    };
    using MatchSink = std::function<void(const SearchMatch&)>;
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    // Calls onMatch on the calling thread for each find, in order; progress
    // after each file. Stops before the next file once stop is asked.
    Outcome run(const std::vector<std::filesystem::path>& files, std::stop_token stop, const MatchSink& onMatch,
                const Progress& progress = {}) const;

    // One file read as a search reads it.
    ReplayRead read(const std::filesystem::path& file) const;
    // Reads the rating marker also when rating is no criterion (to show it).
    void setReadsRating(bool reads) { m_readsRating = reads; }

private:
    const GameCatalogue& m_games;
    SearchCriteria m_criteria;
    unsigned m_threads;
    bool m_readsRating = false;
};

}  // namespace vx
