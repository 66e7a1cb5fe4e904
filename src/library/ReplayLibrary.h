#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replays/ReplayRead.h"

namespace vx {

class GameCatalogue;
class WorkControl;
struct LibraryQuery;
namespace sqlite {
class Database;
}

// A folder of the library.
struct LibraryFolder {
    std::string path;  // absolute, without a trailing separator
    std::size_t files = 0;  // replay files indexed below it
};

// What a refresh did.
struct RefreshCounts {
    std::size_t indexed = 0;     // files new to the index
    std::size_t reread = 0;      // files read again (changed, or read by an older reader)
    std::size_t removed = 0;     // files gone from the folders
    std::size_t unreadable = 0;  // files that gave no replay (read this time)
    std::vector<std::string> warnings;  // folders or sub-folders that could not be read
    std::vector<std::string> missing;   // library folders that are not there
    bool stopped = false;
};

// One indexed replay, as a query hands it out.
struct LibraryEntry {
    std::int64_t id = 0;
    std::size_t folderIndex = 0;  // position of its folder in the library
    std::string folder;
    std::string relative;  // below the folder, "/" between the parts
    std::uint64_t size = 0;
    std::size_t order = 0;  // place among the finds, in walk order
    ReplayRead read;

    std::string path() const { return folder == "/" ? "/" + relative : folder + "/" + relative; }
};

// Every replay of the player's folders, indexed in a SQLite database of the
// program folder (Library/library.sqlite): the folders, each replay file
// with what identifies its state (device, inode, size, modification time,
// the reader's stamp) and the whole read (so a search over the index gives
// what a search over the files gives), and one row per player for the
// player lookups. A refresh stats every file and reads only what changed;
// the program and the command line may work on it at once.
class ReplayLibrary final {
public:
    // The reads of this version of the readers; an index made by another is
    // read again.
    static constexpr int kReaderStamp = 1;

    struct Opened {
        std::unique_ptr<ReplayLibrary> library;
        std::string notice;  // said once: a damaged or foreign file was moved aside
        std::string error;   // nothing opened
    };
    static Opened Open(const std::filesystem::path& programFolder, const GameCatalogue& games);
    static std::filesystem::path FileIn(const std::filesystem::path& programFolder);
    ~ReplayLibrary();

    std::vector<LibraryFolder> folders();
    // Adds a folder (made absolute); false when it is in the library already.
    bool addFolder(const std::filesystem::path& folder);
    // Removes a folder and its files from the index; false when it is not in it.
    bool removeFolder(const std::filesystem::path& folder);
    // The form a folder is kept in: absolute, normal, no trailing separator.
    static std::string FolderKey(const std::filesystem::path& folder);

    // Walks the folders, reads what is new or changed, drops what is gone.
    RefreshCounts refresh(WorkControl& work, unsigned threads = 0);
    // Indexes (or re-reads) files at once, when they are below a library
    // folder (the engine's saved replays); false for a file outside them.
    bool indexNow(const std::filesystem::path& file);

    // The valid replays of the games, in the folders' order and each folder's
    // walk order; only the files with the extension of their own game.
    void forEachReplay(const std::vector<int>& games, const std::function<void(const LibraryEntry&)>& visit);
    // The finds of a query, in the same order.
    std::vector<LibraryEntry> find(const LibraryQuery& query);
    // Every indexed file (valid or not) with its size, in walk order (the
    // read is left empty unless withReads).
    void forEachFile(bool withReads, const std::function<void(const LibraryEntry&)>& visit);
    // A file's content hash, computed once and kept while the file stays as it is.
    std::optional<std::uint64_t> fileHash(const LibraryEntry& entry);

    // Named searches, kept in the library: the search as a list of arguments.
    void saveSearch(const std::string& name, const std::vector<std::string>& arguments);
    std::vector<std::pair<std::string, std::vector<std::string>>> savedSearches();
    bool deleteSearch(const std::string& name);

    std::size_t fileCount();

private:
    ReplayLibrary(std::unique_ptr<sqlite::Database> db, const GameCatalogue& games);
    void createSchema();

    std::unique_ptr<sqlite::Database> m_db;
    const GameCatalogue& m_games;
};

}  // namespace vx
