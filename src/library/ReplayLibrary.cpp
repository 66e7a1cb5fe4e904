/*
 * Keeps a SQLite index of replay files beside a choices file that holds the library's folders and
 * saved searches. Open loads the choices and moves a damaged choices file, or a foreign or damaged
 * index, aside. It rebuilds the tables when the stored schema differs and brings the folders table
 * in line with the choices. Changes to folders and searches go through changeChoices, which holds
 * a transaction while it rewrites the file and then the table. Scanning, body reading and
 * searching are handed to LibraryIndexer, LibraryBodies and LibrarySearch, each built per call on
 * the shared connection.
 */
#include "library/ReplayLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "core/Text.h"
#include "library/LibraryIndexer.h"
#include "library/LibraryBodies.h"
#include "library/LibraryQuery.h"
#include "library/LibrarySearch.h"
#include "library/ReadCodec.h"
#include "library/Sqlite.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Written into meta by createSchema; Open treats a database whose tables exist but whose meta
// lacks this value as foreign.
constexpr const char* kApplication = "vantrix library";
// Any other stored value, or none, makes Open drop and recreate every table after saving the old
// folders and searches.
constexpr const char* kSchema = "2";
// A writer waits this long for another (the program and the command line).
constexpr int kBusyTimeoutMs = 30000;

// The index is not one of this program's, or of another schema.
struct NotOurs {};

// Reads the file in 64 KiB chunks and folds each byte in with an xor and then a multiply; gcount
// covers the last partial chunk. ok is false when the file cannot be opened or a read fails, but a
// hash is returned either way.
std::uint64_t hashFile(const fs::path& file, bool& ok) {
    std::ifstream in(file, std::ios::binary);
    ok = static_cast<bool>(in);
    std::uint64_t h = 1469598103934665603ull;
    char buffer[65536];
    while (in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i) {
            h ^= static_cast<unsigned char>(buffer[i]);
            h *= 1099511628211ull;
        }
    }
    if (in.bad()) ok = false;
    return h;
}

bool hasTable(sqlite::Database& db, const char* name) {
    sqlite::Statement q(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name=?");
    q.bind(1, std::string_view(name));
    q.step();
    return q.integer(0) > 0;
}

// Without a meta table the answer is nullopt, which Open treats like a wrong value.
std::optional<std::string> metaValue(sqlite::Database& db, const char* key) {
    if (!hasTable(db, "meta")) return std::nullopt;
    sqlite::Statement q(db, "SELECT value FROM meta WHERE key=?");
    q.bind(1, std::string_view(key));
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

// The blob is a run of NUL-terminated strings: "a\0b\0" gives {"a","b"}, "\0" gives one empty
// string, and bytes after the last NUL are dropped.
std::vector<std::string> splitArguments(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\0', start);
        if (end == std::string_view::npos) break;
        out.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// The choices an index of an earlier version kept in its own tables.
LibraryChoices choicesIn(sqlite::Database& db) {
    // Each table is read only if it exists, so an index without them gives empty choices.
    LibraryChoices c;
    if (hasTable(db, "folders")) {
        sqlite::Statement q(db, "SELECT path FROM folders ORDER BY position");
        while (q.step()) c.folders.push_back(q.text(0));
    }
    if (hasTable(db, "searches")) {
        sqlite::Statement q(db, "SELECT name, arguments FROM searches ORDER BY name");
        while (q.step()) c.searches.emplace_back(q.text(0), splitArguments(q.blob(1)));
    }
    return c;
}

void createSchema(sqlite::Database& db) {
    sqlite::Transaction t(db);
    // An index of an earlier schema is rebuilt: its files are read again.
    for (const char* table : {"players", "reads", "names", "files", "searches", "folders", "meta"}) {
        db.exec(std::string("DROP TABLE IF EXISTS ") + table);
    }
    db.exec(
        "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE folders(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL, position INTEGER NOT NULL);"
        "CREATE TABLE files(id INTEGER PRIMARY KEY,"
        " folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,"
        " rel TEXT NOT NULL, walk_key BLOB NOT NULL, ext TEXT NOT NULL,"
        " device INTEGER, inode INTEGER, size INTEGER, mtime_ns INTEGER, stamp INTEGER,"
        " valid INTEGER NOT NULL, game INTEGER, played INTEGER, length INTEGER, map TEXT, map_key TEXT,"
        " game_type TEXT, rating INTEGER, version TEXT, seed INTEGER, listed INTEGER, humans INTEGER,"
        " hash INTEGER,"
        " body_stamp INTEGER, body INTEGER, frames INTEGER, rate INTEGER, real_tenths INTEGER,"
        " actions_known INTEGER, decided INTEGER, winners TEXT, recorder INTEGER, reason INTEGER,"
        " UNIQUE(folder, rel));"
        // Each header read apart from its file's row, so that the rows stay
        // small for the scans of the refresh and the statistics.
        "CREATE TABLE reads(file INTEGER PRIMARY KEY REFERENCES files(id) ON DELETE CASCADE, read BLOB NOT NULL);"
        // Every player name the index has met (upper case), for patterns
        // matched against the names rather than against every player.
        "CREATE TABLE names(name_upper TEXT PRIMARY KEY) WITHOUT ROWID;"
        "CREATE TABLE players(file INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE,"
        " slot INTEGER, name TEXT, name_key TEXT, name_upper TEXT, uid TEXT, uid_upper TEXT, kind TEXT,"
        " faction INTEGER, team INTEGER, colour INTEGER, revealed INTEGER, observer INTEGER,"
        " actions INTEGER, apm_tenths INTEGER, left_tenths INTEGER, left_kind INTEGER, result INTEGER);"
        );
    for (const auto& [name, sql] : LibraryIndexes()) db.exec(sql);
    // One statement serves both rows, so it is reset between them.
    sqlite::Statement meta(db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    meta.bind(1, std::string_view("application")).bind(2, std::string_view(kApplication)).run();
    meta.reset();
    meta.bind(1, std::string_view("schema")).bind(2, std::string_view(kSchema)).run();
    t.commit();
}

}  // namespace

fs::path ReplayLibrary::FileIn(const fs::path& programFolder) {
    return programFolder / "Library" / "library.sqlite";
}

// Made absolute and normalised with '/' separators; when absolute fails, the given path is only
// normalised. Trailing separators go except on the root: "/a/b/./" gives "/a/b", and "/" stays
// "/".
std::string ReplayLibrary::FolderKey(const fs::path& folder) {
    std::error_code ec;
    std::string key = fs::absolute(folder, ec).lexically_normal().generic_string();
    if (ec) key = folder.lexically_normal().generic_string();
    while (key.size() > 1 && key.back() == '/') key.pop_back();
    return key;
}

ReplayLibrary::Opened ReplayLibrary::Open(const fs::path& programFolder, const GameCatalogue& games) {
    Opened out;
    const fs::path file = FileIn(programFolder);
    const fs::path choicesFile = LibraryChoices::FileIn(programFolder);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::string choicesTrouble;
    std::optional<LibraryChoices> choices = LibraryChoices::Load(choicesFile, &choicesTrouble);
    // nullopt with empty trouble text means there is no file; only non-empty text means a file
    // that could not be read.
    if (!choices && !choicesTrouble.empty()) {
        // The choices file is damaged: kept aside for the player, the index's own copy serves.
        fs::path aside = choicesFile;
        aside += ".damaged";
        fs::rename(choicesFile, aside, ec);
        out.notice = choicesTrouble + "; it was moved to " + aside.string() + ".";
    }
    auto open = [&]() -> std::unique_ptr<sqlite::Database> {
        auto db = std::make_unique<sqlite::Database>(file);
        db->setBusyTimeout(kBusyTimeoutMs);
        db->exec("PRAGMA journal_mode=WAL");
        db->exec("PRAGMA synchronous=NORMAL");
        db->exec("PRAGMA foreign_keys=ON");
        // Reads from the mapped file, not through a copy per page.
        db->exec("PRAGMA mmap_size=1073741824");
        // A negative cache_size is a size in KiB rather than in pages.
        db->exec("PRAGMA cache_size=-32768");
        sqlite::Statement tables(*db, "SELECT count(*) FROM sqlite_master WHERE type='table'");
        tables.step();
        // A new empty file has no tables and passes; tables with a missing or different
        // application value throw NotOurs.
        if (tables.integer(0) > 0 && metaValue(*db, "application") != std::optional<std::string>(kApplication)) {
            throw NotOurs{};
        }
        return db;
    };
    // Takes the first free name among .damaged, .damaged-1, .damaged-2 and so on, and gives false
    // if the rename fails. The -wal and -shm files are removed so the new database does not pick
    // up the old one's journal.
    auto moveAside = [&](const std::string& why) {
        fs::path aside = file;
        aside += ".damaged";
        for (int n = 1; fs::exists(aside, ec); ++n) {
            aside = file;
            aside += ".damaged-" + std::to_string(n);
        }
        fs::rename(file, aside, ec);
        if (ec) return false;
        for (const char* tail : {"-wal", "-shm"}) {
            fs::path side = file;
            side += tail;
            fs::remove(side, ec);
        }
        const std::string notice = "The library index " + file.string() + " " + why + "; it was moved to " +
                                   aside.string() + " and is built again" +
                                   (choices ? " from the library's folders." : ".");
        out.notice = out.notice.empty() ? notice : out.notice + "\n" + notice;
        return true;
    };
    std::unique_ptr<sqlite::Database> db;
    try {
        // When open throws, db stays null and the next block opens a new file where the old one
        // was.
        db = open();
    } catch (const NotOurs&) {
        if (!moveAside("is not one of ours")) {
            out.error = "cannot move " + file.string() + " aside";
            return out;
        }
    } catch (const sqlite::Error& e) {
        // Only errors that sqlite::Error reports as damage lead to moving the file; any other is
        // returned with nothing moved.
        if (!e.damaged()) {
            out.error = e.what();
            return out;
        }
        if (!moveAside("was damaged")) {
            out.error = "cannot move " + file.string() + " aside";
            return out;
        }
    }
    try {
        if (!db) db = open();
        // A missing schema value reads as nullopt, so a fresh empty file also goes through
        // createSchema.
        if (metaValue(*db, "schema") != std::optional<std::string>(kSchema)) {
            // An index of an earlier version: its choices are kept, its files read again.
            if (!choices) {
                LibraryChoices kept = choicesIn(*db);
                if (!kept.folders.empty() || !kept.searches.empty()) {
                    if (const std::string why = kept.save(choicesFile); !why.empty()) {
                        out.error = why;
                        return out;
                    }
                    choices = std::move(kept);
                }
            }
            createSchema(*db);
        }
        std::unique_ptr<ReplayLibrary> library(new ReplayLibrary(std::move(db), games, choicesFile));
        if (!choices) {
            // No file yet: the index's folders (an index written by this
            // version that never had a change of choices) are the choices.
            LibraryChoices kept = choicesIn(*library->m_db);
            // Written only when non-empty, so a new library gets no empty choices file; choices is
            // set either way before syncFolders.
            if (!kept.folders.empty() || !kept.searches.empty()) kept.save(choicesFile);
            choices = std::move(kept);
        }
        sqlite::Transaction t(*library->m_db);
        library->syncFolders(*choices);
        t.commit();
        out.library = std::move(library);
    } catch (const std::exception& e) {
        out.error = e.what();
    } catch (const NotOurs&) {
        out.error = file.string() + " is not a library index";
    }
    return out;
}

ReplayLibrary::ReplayLibrary(std::unique_ptr<sqlite::Database> db, const GameCatalogue& games, fs::path choicesFile)
    : m_db(std::move(db)), m_games(games), m_choicesFile(std::move(choicesFile)) {}

ReplayLibrary::~ReplayLibrary() = default;

// Folders missing from the choices are deleted, which cascades to their files and those files'
// reads and players. Each chosen folder is then numbered from 1 in list order: with A=1, B=2, C=3
// and choices [C,A], B is deleted, C gets 1 and A gets 2.
void ReplayLibrary::syncFolders(const LibraryChoices& choices) {
    // Positions first out of the way, so that the unique paths can move.
    sqlite::Statement drop(*m_db, "DELETE FROM folders WHERE path = ?");
    {
        // Paths are collected first, so the SELECT is not stepped while rows are deleted.
        std::vector<std::string> gone;
        sqlite::Statement all(*m_db, "SELECT path FROM folders");
        while (all.step()) {
            std::string path = all.text(0);
            if (std::find(choices.folders.begin(), choices.folders.end(), path) == choices.folders.end()) {
                gone.push_back(std::move(path));
            }
        }
        for (const std::string& path : gone) {
            drop.bind(1, path).run();
            drop.reset();
        }
    }
    // INSERT OR IGNORE keeps an existing path's id, and so its files; the UPDATE then sets the
    // position for new and old rows alike.
    sqlite::Statement add(*m_db, "INSERT OR IGNORE INTO folders(path, position) VALUES(?, ?)");
    sqlite::Statement place(*m_db, "UPDATE folders SET position = ? WHERE path = ?");
    std::int64_t position = 1;
    for (const std::string& folder : choices.folders) {
        add.bind(1, folder).bind(2, position).run();
        add.reset();
        place.bind(1, position).bind(2, folder).run();
        place.reset();
        ++position;
    }
}

bool ReplayLibrary::changeChoices(const std::function<bool(LibraryChoices&)>& edit) {
    // One writer at a time, across processes: the index's write lock.
    sqlite::Transaction t(*m_db);
    std::string why;
    // If the choices file cannot be loaded, the index's own folders and searches are the starting
    // point.
    LibraryChoices choices = LibraryChoices::Load(m_choicesFile, &why).value_or(choicesIn(*m_db));
    // A false edit returns before the file or the table is touched.
    if (!edit(choices)) return false;
    if (const std::string failed = choices.save(m_choicesFile); !failed.empty()) {
        // Throwing here means commit is never reached, so the table is not changed to choices the
        // file does not hold.
        throw std::runtime_error(failed);
    }
    syncFolders(choices);
    t.commit();
    return true;
}

std::vector<LibraryFolder> ReplayLibrary::folders() {
    std::vector<LibraryFolder> out;
    sqlite::Statement q(*m_db,
                        "SELECT fo.path, (SELECT count(*) FROM files f WHERE f.folder = fo.id) FROM folders fo "
                        "ORDER BY fo.position");
    while (q.step()) out.push_back({q.text(0), static_cast<std::size_t>(q.integer(1))});
    return out;
}

bool ReplayLibrary::addFolder(const fs::path& folder, std::string* why) {
    const std::string key = FolderKey(folder);
    std::string reason;
    const bool added = changeChoices([&key, &reason](LibraryChoices& c) {
        // The trailing "/" keeps "/data/replays2" from counting as inside "/data/replays"; the
        // root "/" already ends in one.
        for (const std::string& f : c.folders) {
            if (f == key) {
                reason = "already a folder of the library";
                return false;
            }
            const std::string parent = f == "/" ? f : f + "/";
            if (key.rfind(parent, 0) == 0) {
                reason = "inside the library folder " + f + ", whose sub-folders are searched already";
                return false;
            }
        }
        c.folders.push_back(key);
        return true;
    });
    if (why != nullptr) *why = reason;
    return added;
}

bool ReplayLibrary::removeFolder(const fs::path& folder) {
    const std::string key = FolderKey(folder);
    // The removal itself happens in syncFolders, whose delete cascades to the folder's files.
    return changeChoices([&key](LibraryChoices& c) {
        const auto it = std::find(c.folders.begin(), c.folders.end(), key);
        if (it == c.folders.end()) return false;
        c.folders.erase(it);
        return true;
    });
}

RefreshCounts ReplayLibrary::refresh(WorkControl& work, unsigned threads) {
    return LibraryIndexer(*m_db, m_games).refresh(work, threads);
}

ResultsKnown ReplayLibrary::readBodies(WorkControl& work, unsigned threads) {
    return LibraryBodies(*m_db, m_games).readAll(work, threads);
}

ResultsKnown ReplayLibrary::resultsKnown() {
    return LibraryBodies(*m_db, m_games).known();
}

bool ReplayLibrary::indexNow(const fs::path& file) {
    return LibraryIndexer(*m_db, m_games).indexNow(file);
}

void ReplayLibrary::forEachReplay(const std::vector<int>& games, const std::function<void(const LibraryEntry&)>& visit) {
    LibraryQuery all;
    all.games = games;
    LibrarySearch(*m_db, m_games).candidates(all, false, NoWork(), [&visit](LibraryEntry& e) { visit(e); });
}

std::vector<LibraryEntry> ReplayLibrary::find(const LibraryQuery& query, WorkControl& work) {
    return LibrarySearch(*m_db, m_games).find(query, work);
}

void ReplayLibrary::forEachFile(bool withReads, const std::function<void(const LibraryEntry&)>& visit) {
    // Column 6 is the encoded read or NULL, so the column positions ReadEntryPlace relies on stay
    // the same.
    sqlite::Statement q(*m_db,
                        std::string("SELECT f.id, fo.position, fo.path, f.rel, f.size, f.mtime_ns, ") +
                            (withReads ? "(SELECT r.read FROM reads r WHERE r.file = f.id)" : "NULL") +
                            " FROM files f JOIN folders fo ON fo.id = f.folder ORDER BY fo.position, f.walk_key");
    // One entry serves every row; its read is reset each time so a row without a decodable read
    // does not carry the previous row's read.
    LibraryEntry e;
    while (q.step()) {
        ReadEntryPlace(q, e);
        e.read = ReplayRead{};
        if (withReads && !q.isNull(6)) {
            if (auto read = DecodeRead(q.blob(6))) e.read = std::move(*read);
        }
        visit(e);
    }
}

std::optional<std::uint64_t> ReplayLibrary::fileHash(const LibraryEntry& entry) {
    {
        sqlite::Statement q(*m_db, "SELECT hash FROM files WHERE id = ?");
        q.bind(1, entry.id);
        if (q.step() && !q.isNull(0)) return static_cast<std::uint64_t>(q.integer(0));
    }
    const fs::path file = entry.path();
    struct stat before {};
    // The file is statted before it is hashed; a failed stat or read gives nullopt.
    const bool statted = ::stat(file.c_str(), &before) == 0;
    bool ok = false;
    const std::uint64_t h = hashFile(file, ok);
    if (!ok || !statted) return std::nullopt;
    const std::int64_t mtime = static_cast<std::int64_t>(before.st_mtim.tv_sec) * 1000000000 + before.st_mtim.tv_nsec;
    // Kept only while the file is as the index knows it.
    sqlite::Statement keep(*m_db, "UPDATE files SET hash = ? WHERE id = ? AND size = ? AND mtime_ns = ?");
    // The hash is stored bit for bit in a signed column and cast back on reading. The WHERE
    // matches only while the file keeps the size and time the index recorded; otherwise the hash
    // is returned but not kept.
    keep.bind(1, static_cast<std::int64_t>(h)).bind(2, entry.id).bind(3, static_cast<std::int64_t>(before.st_size));
    keep.bind(4, mtime).run();
    return h;
}

bool ReplayLibrary::saveSearch(const std::string& name, const std::vector<std::string>& arguments) {
    return changeChoices([&](LibraryChoices& c) {
        // An existing name keeps its place with new arguments; a new one is appended and the list
        // sorted by name, the order choicesIn reads.
        auto it = std::find_if(c.searches.begin(), c.searches.end(), [&](const auto& s) { return s.first == name; });
        if (it != c.searches.end()) {
            it->second = arguments;
        } else {
            c.searches.emplace_back(name, arguments);
            std::sort(c.searches.begin(), c.searches.end(),
                      [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        // Both branches give true, so the choices file is rewritten even when nothing changed.
        return true;
    });
}

std::vector<std::pair<std::string, std::vector<std::string>>> ReplayLibrary::savedSearches() {
    // Read from the choices file alone; with no file, or one that cannot be read, the list is
    // empty.
    return LibraryChoices::Load(m_choicesFile).value_or(LibraryChoices{}).searches;
}

bool ReplayLibrary::deleteSearch(const std::string& name) {
    return changeChoices([&](LibraryChoices& c) {
        const auto it =
            std::find_if(c.searches.begin(), c.searches.end(), [&](const auto& s) { return s.first == name; });
        if (it == c.searches.end()) return false;
        c.searches.erase(it);
        return true;
    });
}

std::size_t ReplayLibrary::fileCount() {
    sqlite::Statement q(*m_db, "SELECT count(*) FROM files");
    q.step();
    return static_cast<std::size_t>(q.integer(0));
}

// Column order: id, folder position, folder path, relative path, size, modification time.
void ReadEntryPlace(const sqlite::Statement& row, LibraryEntry& entry) {
    entry.id = row.integer(0);
    entry.folderIndex = static_cast<std::size_t>(row.integer(1));
    entry.folder = row.text(2);
    entry.relative = row.text(3);
    entry.size = static_cast<std::uint64_t>(row.integer(4));
    entry.mtimeNs = row.integer(5);
}

}  // namespace vx
