/*
 * Brings the index of replay files in line with the library's folders on disk. refresh takes the
 * folders in their stored order, walks each one and compares every file's device, inode, size and
 * modification time with the index's rows, which are read once into memory. Files that are new,
 * changed or were unreadable last time are read in chunks on a pool of threads while the previous
 * chunk is written in one transaction through a Writer. Rows whose files the walk did not find are
 * deleted. When the index starts empty, its secondary indexes are dropped first and built again
 * once the pass ends. indexNow does the same read and write for a single file.
 */
#include "library/LibraryIndexer.h"

#include <sys/stat.h>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "core/ParallelEach.h"
#include "core/Text.h"
#include "library/LibraryQuery.h"
#include "library/ReadCodec.h"
#include "library/Sqlite.h"
#include "library/WalkOrderKey.h"
#include "replays/GameCatalogue.h"
#include "search/FolderWalk.h"
#include "search/SearchRunner.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Files read and written per step of a refresh: memory stays bounded.
constexpr std::size_t kChunk = 512;

// Stored with each row; any difference in these four values, or in the reader stamp, sends the
// file to be read again.
struct FileState {
    std::int64_t device = 0;
    std::int64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;

    bool operator==(const FileState&) const = default;
};

// Gives nullopt when stat fails or the path is not a regular file. The modification time becomes
// nanoseconds: 2 s and 5 ns give 2000000005.
std::optional<FileState> statFile(const char* file) {
    struct stat st {};
    if (::stat(file, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileState{static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
                     static_cast<std::int64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::string lowerAscii(std::string s) {
    for (char& c : s) c = text::asciiLower(c);
    return s;
}

// The replay extensions of every game, once each, lower case.
std::vector<std::string> extensionsOf(const GameCatalogue& games) {
    // The linear search keeps the first-seen order and stores each extension once, even when
    // several games share it.
    std::vector<std::string> out;
    for (const GameClass& g : games) {
        for (const std::string& extension : ReplayExtensionsOf(g)) {
            const std::string e = lowerAscii(extension);
            if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
        }
    }
    return out;
}

// Returns the first listed extension that ends the name, compared case-blind, in its stored lower
// case. With ".abc" in the list, "x.ABC" gives ".abc", but a name that is only ".abc" gives empty
// because the name must be longer than the extension. An empty result means the file is not a
// replay.
std::string extensionOf(std::string_view name, const std::vector<std::string>& extensions) {
    for (const std::string& e : extensions) {
        if (name.size() > e.size() && text::iequals(name.substr(name.size() - e.size()), e)) return e;
    }
    return {};
}

// Reads files on a few threads, each as a search reads it (with the rating).
std::vector<ReplayRead> readAll(const GameCatalogue& games, const std::vector<fs::path>& files, unsigned threads,
                                std::stop_token stop) {
    // One reader with default criteria serves every thread, and each task writes only its own slot
    // of reads, so no lock is needed. The caller checks the stop token after a chunk is read and
    // writes nothing from a stopped chunk.
    std::vector<ReplayRead> reads(files.size());
    SearchRunner reader(games, SearchCriteria{}, 1);
    reader.setReadsRating(true);
    ParallelEach(files.size(), threads, stop, [&](std::size_t i) { reads[i] = reader.read(files[i]); });
    return reads;
}

// A file that is waiting to be read and written. file is left empty until the walk of the whole
// folder is done.
struct Pending {
    std::int64_t id = 0;  // 0: new
    std::string relative;
    fs::path file;
    FileState state;
    bool changed = false;  // read again because the file changed (not only a retry)
};

// The prepared statements that write a header read into the index.
struct Writer {
    // db must stay the first member, because the statements below are built from it in declaration
    // order. The statements are prepared once and reused for every row written through this
    // writer.
    explicit Writer(sqlite::Database& database) : db(database) {}

    sqlite::Database& db;
    // OR IGNORE makes a row that already exists a no-op, and write then sees zero changes and
    // updates that row instead.
    sqlite::Statement insert{db,
                             "INSERT OR IGNORE INTO files(folder, rel, walk_key, ext, device, inode, size, mtime_ns, stamp, "
                             "valid, game, played, length, map, map_key, game_type, rating, version, seed, listed, "
                             "humans) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
                             "?16, ?17, ?18, ?19, ?20, ?21)"};
    // Also sets every column derived from the replay's body to NULL, so facts about the old
    // content do not stay attached to the new header.
    sqlite::Statement update{db,
                             "UPDATE files SET device = ?5, inode = ?6, size = ?7, mtime_ns = ?8, stamp = ?9, "
                             "valid = ?10, game = ?11, played = ?12, length = ?13, map = ?14, map_key = ?15, "
                             "game_type = ?16, rating = ?17, version = ?18, seed = ?19, listed = ?20, humans = ?21, "
                             "hash = NULL, body_stamp = NULL, body = NULL, frames = NULL, rate = NULL, "
                             "real_tenths = NULL, actions_known = NULL, decided = NULL, winners = NULL, "
                             "recorder = NULL, reason = NULL WHERE id = ?22"};
    sqlite::Statement keepRead{db, "INSERT OR REPLACE INTO reads(file, read) VALUES(?, ?)"};
    sqlite::Statement dropRead{db, "DELETE FROM reads WHERE file = ?"};
    sqlite::Statement addName{db, "INSERT OR IGNORE INTO names(name_upper) VALUES(?)"};
    // Names that this writer has already inserted skip the statement; OR IGNORE covers names
    // inserted by earlier writers.
    std::unordered_set<std::string> names{};  // written by this writer already
    sqlite::Statement dropPlayers{db, "DELETE FROM players WHERE file = ?"};
    sqlite::Statement existing{db, "SELECT id FROM files WHERE folder = ? AND rel = ?"};
    sqlite::Statement addPlayer{db,
                                "INSERT INTO players(file, slot, name, name_key, name_upper, uid, uid_upper, kind, "
                                "faction, team, colour, revealed, observer) "
                                "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

    // The columns of a file's state and header, shared by the insert and the update.
    static void bindState(sqlite::Statement& s, const Pending& p, const ReplayRead& read) {
        s.bind(5, p.state.device).bind(6, p.state.inode).bind(7, p.state.size).bind(8, p.state.mtimeNs);
        s.bind(9, ReplayLibrary::kReaderStamp).bind(10, read.valid() ? 1 : 0);
        if (read.valid()) {
            const ReplaySummary& r = read.summary;
            const std::string map = MapName(r);
            s.bind(11, static_cast<int>(r.Game)).bind(12, static_cast<std::int64_t>(PlayedSortKey(r)));
            s.bind(13, r.Length).bind(14, map).bind(15, PatternUpper(map)).bind(16, r.GameType);
            s.bind(17, static_cast<int>(r.Rating)).bind(18, r.Version).bind(19, r.Seed);
            s.bind(20, PlayersWithoutObservers(r)).bind(21, HumansWithoutObservers(r));
        } else {
            for (int i = 11; i <= 21; ++i) s.bindNull(i);
        }
    }

    // The walk-order key is stored as a blob and sorted through the files_order index on (folder,
    // walk_key).
    void fillInsert(std::int64_t folder, const Pending& p, const std::string& ext, const ReplayRead& read) {
        insert.bind(1, folder).bind(2, p.relative).bindBlob(3, WalkOrderKey(p.relative)).bind(4, ext);
        bindState(insert, p, read);
    }

    // Writes one file: it inserts the row or updates it, then rewrites the file's players and
    // stored read. An invalid read removes the stored read and adds no players.
    void write(std::int64_t folder, const Pending& given, const std::string& ext, const ReplayRead& read) {
        // Another writer may have added or dropped the file since it was
        // looked up: what the index holds now decides.
        Pending p = given;
        if (p.id != 0) {
            existing.bind(1, folder).bind(2, p.relative);
            p.id = existing.step() ? existing.integer(0) : 0;
            existing.reset();
        }
        bool fresh = p.id == 0;
        if (fresh) {
            // New to this refresh: inserted, unless another writer was first.
            fillInsert(folder, p, ext, read);
            insert.run();
            if (db.changes() == 0) {
                existing.bind(1, folder).bind(2, p.relative);
                p.id = existing.step() ? existing.integer(0) : 0;
                existing.reset();
                fresh = false;
                if (p.id == 0) return;  // gone again meanwhile
            }
        }
        if (!fresh) {
            bindState(update, p, read);
            update.bind(22, p.id);
            update.run();
        }
        // lastInsertId is only meaningful while fresh is still true, that is, straight after an
        // insert that changed a row.
        const std::int64_t id = fresh ? db.lastInsertId() : p.id;
        // The old player rows are deleted before the new ones are added, so slots are not
        // duplicated.
        if (!fresh) dropPlayers.bind(1, id).run();
        if (!read.valid()) {
            if (!fresh) dropRead.bind(1, id).run();
            return;
        }
        keepRead.bind(1, id).bindBlob(2, EncodeRead(read)).run();
        for (std::size_t slot = 0; slot < read.summary.Players.size(); ++slot) {
            const PlayerSlot& pl = read.summary.Players[slot];
            // Slots of kind 'X' are left out, just as every player test in LibraryQuery.cpp leaves
            // them out.
            if (pl.Kind == 'X') continue;
            addPlayer.bind(1, id).bind(2, static_cast<std::int64_t>(slot)).bind(3, pl.Name);
            const std::string upper = PatternUpper(pl.Name);
            if (names.insert(upper).second) addName.bind(1, upper).run();
            addPlayer.bind(4, PlayerNameKey(pl.Name)).bind(5, upper).bind(6, pl.Uid);
            addPlayer.bind(7, text::toUpper(pl.Uid)).bind(8, std::string_view(&pl.Kind, 1));
            addPlayer.bind(9, static_cast<int>(pl.Faction)).bind(10, static_cast<int>(pl.Team));
            addPlayer.bind(11, static_cast<int>(pl.Colour)).bind(12, read.RevealedRandom[slot] ? 1 : 0);
            // observer uses the same human-and-faction -2 test that HumansWithoutObservers uses to
            // leave observers out.
            addPlayer.bind(13, pl.Kind == 'H' && pl.Faction == -2 ? 1 : 0);
            addPlayer.run();
        }
    }
};

// One folder's rows as the index holds them, by relative path.
struct Known {
    // seen is set when the walk finds the file; rows still unseen after the walk are deleted.
    std::int64_t id;
    FileState state;
    std::int64_t stamp;
    bool valid;
    bool seen = false;
};

// Every row of the index, read in one pass: the paths in one block of text,
// looked up by folder and path. Kept where it was made (the look-ups point
// into it).
struct KnownRows {
    // The string_views in byFolder point into paths and the Known pointers point into rows.
    // Neither container may grow once the map is built, and the object must not be moved, because
    // a short string's characters move with it.
    std::string paths;
    std::vector<Known> rows;
    std::unordered_map<std::int64_t, std::unordered_map<std::string_view, Known*>> byFolder;

    static std::unique_ptr<KnownRows> Read(sqlite::Database& db) {
        auto out = std::make_unique<KnownRows>();
        std::vector<std::pair<std::size_t, std::size_t>> spans;  // of each row's path in paths
        std::vector<std::int64_t> folders;
        // NOT INDEXED makes SQLite scan the table once instead of going through an index.
        sqlite::Statement q(db, "SELECT folder, id, rel, device, inode, size, mtime_ns, stamp, valid FROM files "
                                "NOT INDEXED");
        while (q.step()) {
            const std::string_view rel = q.textView(2);
            spans.emplace_back(out->paths.size(), rel.size());
            out->paths.append(rel);
            folders.push_back(q.integer(0));
            out->rows.push_back(Known{q.integer(1), {q.integer(3), q.integer(4), q.integer(5), q.integer(6)},
                                      q.integer(7), q.integer(8) != 0});
        }
        std::unordered_map<std::int64_t, std::size_t> perFolder;
        for (const std::int64_t f : folders) ++perFolder[f];
        // Reserving each folder's count first avoids rehashing while the views are added.
        for (const auto& [f, n] : perFolder) out->byFolder[f].reserve(n);
        // The views are built only after every row has been appended, because appending can
        // reallocate paths and rows.
        const std::string_view all(out->paths);
        for (std::size_t i = 0; i < out->rows.size(); ++i) {
            // If a path appears twice in one folder, emplace keeps only the first row.
            out->byFolder[folders[i]].emplace(all.substr(spans[i].first, spans[i].second), &out->rows[i]);
        }
        return out;
    }
};

}  // namespace

// The list is built on first use; the same entries are used both to drop the indexes and to create
// them again.
const std::vector<std::pair<const char*, const char*>>& LibraryIndexes() {
    static const std::vector<std::pair<const char*, const char*>> indexes = {
        {"files_order", "CREATE INDEX IF NOT EXISTS files_order ON files(folder, walk_key)"},
        {"files_game", "CREATE INDEX IF NOT EXISTS files_game ON files(game, valid, played)"},
        {"players_file", "CREATE INDEX IF NOT EXISTS players_file ON players(file, slot)"},
        {"players_uid", "CREATE INDEX IF NOT EXISTS players_uid ON players(uid_upper)"},
        {"players_name", "CREATE INDEX IF NOT EXISTS players_name ON players(name_key)"},
        {"players_upper", "CREATE INDEX IF NOT EXISTS players_upper ON players(name_upper)"},
    };
    return indexes;
}

namespace {

// Drops the secondary indexes for the filling of an empty index and makes
// them again when it ends, however it ends.
class IndexesAfterwards final {
public:
    // All the drops happen in one transaction.
    explicit IndexesAfterwards(sqlite::Database& db) : m_db(db) {
        sqlite::Transaction t(m_db);
        for (const auto& [name, sql] : LibraryIndexes()) m_db.exec(std::string("DROP INDEX IF EXISTS ") + name);
        t.commit();
    }
    // A destructor can run while an exception is unwinding, so a failure here is swallowed rather
    // than thrown, which would terminate the program.
    ~IndexesAfterwards() {
        try {
            sqlite::Transaction t(m_db);
            for (const auto& [name, sql] : LibraryIndexes()) m_db.exec(sql);
            t.commit();
        } catch (const std::exception&) {
            // Made again when the index is next opened.
        }
    }
    IndexesAfterwards(const IndexesAfterwards&) = delete;
    IndexesAfterwards& operator=(const IndexesAfterwards&) = delete;

private:
    sqlite::Database& m_db;
};

}  // namespace

RefreshCounts LibraryIndexer::refresh(WorkControl& work, unsigned threads) {
    RefreshCounts counts;
    // A thread count of 0 means the default given by ReadingThreads.
    if (threads == 0) threads = ReadingThreads();
    const std::vector<std::string> extensions = extensionsOf(m_games);
    struct Folder {
        std::int64_t id;
        std::string path;
    };
    std::vector<Folder> folders;
    {
        sqlite::Statement q(m_db, "SELECT id, path FROM folders ORDER BY position");
        while (q.step()) folders.push_back({q.integer(0), q.text(1)});
    }
    const std::stop_token stop = work.stopToken();
    // An empty index: its indexes are made once, after the rows.
    std::optional<IndexesAfterwards> afterwards;
    bool empty = true;
    {
        sqlite::Statement q(m_db, "SELECT EXISTS(SELECT 1 FROM files)");
        // The table is counted as empty only when the query returns a row that says no file
        // exists.
        empty = q.step() && q.integer(0) == 0;
    }
    if (empty) afterwards.emplace(m_db);
    // The index's rows are read on another thread while the first folder is
    // walked; nothing else uses the connection until they are in.
    std::future<std::unique_ptr<KnownRows>> reading;
    // With an empty index nothing is read, and an empty KnownRows is made further down, so every
    // walked file counts as new.
    if (!empty) reading = std::async(std::launch::async, [this] { return KnownRows::Read(m_db); });
    std::unique_ptr<KnownRows> knownRows;
    for (const Folder& folder : folders) {
        if (stop.stop_requested()) {
            counts.stopped = true;
            break;
        }
        // An empty stored path is walked as the root.
        const fs::path root = folder.path.empty() ? fs::path("/") : fs::path(folder.path);
        std::error_code ec;
        FolderStatesResult walk;
        // A missing folder leaves walk.files empty, so the loop further down deletes every row the
        // index holds for that folder.
        if (!fs::is_directory(root, ec)) {
            counts.missing.push_back(folder.path);
        } else {
            work.progress(0, 0, "Looking through " + folder.path + "...");
            walk = WalkReplayFolderStates(root, extensions, stop);
            if (walk.stopped) {
                counts.stopped = true;
                break;
            }
            // A walk that reports an error still hands over the files it found, and they are
            // processed.
            if (!walk.error.empty()) counts.warnings.push_back(folder.path + ": " + walk.error);
            counts.warnings.insert(counts.warnings.end(), walk.warnings.begin(), walk.warnings.end());
        }

        // The folder's rows, read with the others in one pass and compared in memory.
        if (!knownRows) knownRows = reading.valid() ? reading.get() : std::make_unique<KnownRows>();
        // operator[] creates an empty map for a folder that has no rows yet.
        std::unordered_map<std::string_view, Known*>& known = knownRows->byFolder[folder.id];
        std::vector<Pending> pending;
        for (WalkedFile& file : walk.files) {
            const FileState state{file.device, file.inode, file.size, file.mtimeNs};
            const auto it = known.find(file.relative);
            if (it == known.end()) {
                pending.push_back({0, std::move(file.relative), {}, state, false});
                continue;
            }
            Known& k = *it->second;
            k.seen = true;
            // A different reader stamp forces a new read even when the file itself is unchanged.
            const bool changed = !(k.state == state) || k.stamp != ReplayLibrary::kReaderStamp;
            // Files that gave no replay are tried again each time.
            if (changed || !k.valid) pending.push_back({k.id, std::move(file.relative), {}, state, changed});
        }
        // The full path is built only after the loop, because relative was moved into pending.
        for (Pending& p : pending) p.file = root / p.relative;

        // The next chunk is read while the last one is written, by one
        // thread fewer than given: the writing takes one.
        const unsigned readers = std::max(1u, threads - 1);
        const auto readChunk = [&](std::size_t start) {
            const std::size_t end = std::min(pending.size(), start + kChunk);
            std::vector<fs::path> files;
            for (std::size_t i = start; i < end; ++i) files.push_back(pending[i].file);
            return readAll(m_games, files, readers, stop);
        };
        std::future<std::vector<ReplayRead>> ahead;
        // Pipeline: with 1200 pending files the chunks are [0,512), [512,1024) and [1024,1200),
        // and each chunk is read while the one before it is written.
        if (!pending.empty()) ahead = std::async(std::launch::async, readChunk, 0);
        std::optional<Writer> writer;
        for (std::size_t start = 0; start < pending.size(); start += kChunk) {
            const std::vector<ReplayRead> reads = ahead.get();
            // When stopped, the chunk just read is not written, but chunks already committed stay.
            if (stop.stop_requested()) {
                counts.stopped = true;
                break;
            }
            const std::size_t end = std::min(pending.size(), start + kChunk);
            if (end < pending.size()) ahead = std::async(std::launch::async, readChunk, end);
            // One transaction covers each chunk.
            sqlite::Transaction t(m_db);
            // The writer, and with it its set of names, lives for one folder and is created inside
            // the first transaction.
            if (!writer) writer.emplace(m_db);
            for (std::size_t i = start; i < end; ++i) {
                const Pending& p = pending[i];
                const ReplayRead& read = reads[i - start];
                writer->write(folder.id, p, extensionOf(p.relative, extensions), read);
                if (p.id == 0) {
                    ++counts.indexed;
                } else if (p.changed) {
                    ++counts.reread;
                }
                // An unreadable file also counts as indexed or reread when its row is new or its
                // file changed.
                if (!read.valid()) ++counts.unreadable;
            }
            t.commit();
            work.progress(end, pending.size(), "Indexing " + folder.path + "...");
        }
        // A stopped pass deletes nothing from the current folder.
        if (counts.stopped) break;
        // What the walk did not see left the folder.
        bool anyGone = false;
        // Checking first avoids opening a transaction when nothing needs to be deleted.
        for (const auto& [path, k] : known) anyGone = anyGone || !k->seen;
        if (!anyGone) continue;
        sqlite::Transaction t(m_db);
        sqlite::Statement drop(m_db, "DELETE FROM files WHERE id = ?");
        for (const auto& [path, k] : known) {
            if (k->seen) continue;
            drop.bind(1, k->id).run();
            ++counts.removed;
        }
        t.commit();
    }
    return counts;
}

// Indexes one file under every folder that contains it, which includes each nesting folder. It
// returns false for a file without a replay extension, for a file stat cannot see, or when no
// folder contains the file.
bool LibraryIndexer::indexNow(const fs::path& file) {
    const std::string path = ReplayLibrary::FolderKey(file);
    const std::vector<std::string> extensions = extensionsOf(m_games);
    const std::string ext = extensionOf(path, extensions);
    if (ext.empty()) return false;
    std::vector<std::pair<std::int64_t, std::string>> folders;
    {
        sqlite::Statement q(m_db, "SELECT id, path FROM folders ORDER BY position");
        while (q.step()) folders.emplace_back(q.integer(0), q.text(1));
    }
    bool any = false;
    for (const auto& [id, folder] : folders) {
        // The separator stops folder "/a" from matching the path "/ab/x"; the root folder "/" is
        // already its own prefix.
        const std::string prefix = folder == "/" ? folder : folder + "/";
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const auto state = statFile(path.c_str());
        if (!state) return false;
        Pending p;
        p.relative = path.substr(prefix.size());
        p.file = path;
        p.state = *state;
        // A default stop token never stops, so the file is always read.
        const std::vector<ReplayRead> reads = readAll(m_games, {p.file}, 1, {});
        sqlite::Transaction t(m_db);
        Writer writer(m_db);
        writer.write(id, p, ext, reads.front());
        t.commit();
        any = true;
    }
    return any;
}

}  // namespace vx
