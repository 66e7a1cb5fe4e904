#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/WorkControl.h"
#include "library/BodyFacts.h"
#include "library/LibraryChoices.h"
#include "replays/ReplayRead.h"

namespace vx {

class GameCatalogue;
struct LibraryQuery;
namespace sqlite {
class Database;
class Statement;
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

// How many of the library's games have their body's facts in the index.
struct ResultsKnown {
    std::size_t known = 0;
    std::size_t games = 0;
};

// One indexed replay, as a query hands it out.
struct LibraryEntry {
    std::int64_t id = 0;
    std::size_t folderIndex = 0;  // position of its folder in the library
    std::string folder;
    std::string relative;  // below the folder, "/" between the parts
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
    std::size_t order = 0;  // place among the finds, in walk order
    ReplayRead read;
    BodyFacts body;  // what its body says, when the index knows it

    std::string path() const { return folder == "/" ? "/" + relative : folder + "/" + relative; }
};

// Where an entry lies, from a row whose first six columns are the file's id,
// its folder's position and path, its relative path, size and modification time.
void ReadEntryPlace(const sqlite::Statement& row, LibraryEntry& entry);

// Every replay of the player's folders, indexed in a SQLite database of the
// program folder (Library/library.sqlite): each replay file with what
// identifies its state (device, inode, size, modification time, the
// reader's stamp), the whole header read (so a search over the index gives
// what a search over the files gives) in columns and a blob, one row per
// player, and, from a second pass, what each body says (the real length,
// results, APM). The folders and the saved searches are the player's
// choices, kept in a file of their own (LibraryChoices): the index is a cache
// rebuilt from them. The program and the command line may work on it at once.
class ReplayLibrary final {
public:
    // The reads of this version of the readers; an index made by another is
    // read again (headers), or its bodies are (body facts).
    static constexpr int kReaderStamp = 2;
    static constexpr int kBodyStamp = 1;

    struct Opened {
        std::unique_ptr<ReplayLibrary> library;
        std::string notice;  // said once: a damaged or foreign file was moved aside
        std::string error;   // nothing opened
    };
    static Opened Open(const std::filesystem::path& programFolder, const GameCatalogue& games);
    static std::filesystem::path FileIn(const std::filesystem::path& programFolder);
    ~ReplayLibrary();

    std::vector<LibraryFolder> folders();
    // Adds a folder (made absolute); false (and why) when it is in the
    // library already, or inside one of its folders (whose sub-folders are
    // searched already).
    bool addFolder(const std::filesystem::path& folder, std::string* why = nullptr);
    // Removes a folder and its files from the index; false when it is not in it.
    bool removeFolder(const std::filesystem::path& folder);
    // The form a folder is kept in: absolute, normal, no trailing separator.
    static std::string FolderKey(const std::filesystem::path& folder);

    // Walks the folders, reads the headers of what is new or changed, drops
    // what is gone.
    RefreshCounts refresh(WorkControl& work, unsigned threads = 0);
    // The second pass: reads the body of every replay whose facts the index
    // does not have yet (new, changed, or read by an older reader), a chunk
    // at a time, so that a pass cut short goes on where it stopped.
    ResultsKnown readBodies(WorkControl& work, unsigned threads = 0);
    ResultsKnown resultsKnown();
    // Indexes (or re-reads) files at once, when they are below a library
    // folder (the engine's saved replays); false for a file outside them.
    bool indexNow(const std::filesystem::path& file);

    // The valid replays of the games, in the folders' order and each folder's
    // walk order; only the files with the extension of their own game.
    void forEachReplay(const std::vector<int>& games, const std::function<void(const LibraryEntry&)>& visit);
    // The finds of a query, in the same order: the index's columns pick the
    // candidates, the search's own rule has the last word on each.
    std::vector<LibraryEntry> find(const LibraryQuery& query, WorkControl& work = NoWork());
    // Every indexed file (valid or not) with its size, in walk order (the
    // read is left empty unless withReads).
    void forEachFile(bool withReads, const std::function<void(const LibraryEntry&)>& visit);
    // A file's content hash, computed once and kept while the file stays as it is.
    std::optional<std::uint64_t> fileHash(const LibraryEntry& entry);

    // Named searches, kept with the folders: the search as a list of arguments.
    bool saveSearch(const std::string& name, const std::vector<std::string>& arguments);
    std::vector<std::pair<std::string, std::vector<std::string>>> savedSearches();
    bool deleteSearch(const std::string& name);

    std::size_t fileCount();
    sqlite::Database& database() { return *m_db; }
    const GameCatalogue& games() const { return m_games; }

private:
    ReplayLibrary(std::unique_ptr<sqlite::Database> db, const GameCatalogue& games, std::filesystem::path choicesFile);
    // Changes the choices in one step (file first, then the index's folders).
    bool changeChoices(const std::function<bool(LibraryChoices&)>& edit);
    void syncFolders(const LibraryChoices& choices);

    std::unique_ptr<sqlite::Database> m_db;
    const GameCatalogue& m_games;
    std::filesystem::path m_choicesFile;
};

}  // namespace vx
