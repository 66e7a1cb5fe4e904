#include "library/ReplayLibrary.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <thread>
#include <unordered_map>

#include "core/Text.h"
#include "core/WorkControl.h"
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

constexpr const char* kApplication = "vantrix library";
constexpr const char* kSchema = "1";
// A writer waits this long for another (the program and the command line).
constexpr int kBusyTimeoutMs = 30000;
// Files read and written per step of a refresh: memory stays bounded.
constexpr std::size_t kChunk = 512;

struct NotOurs {};

std::string lowerAscii(std::string s) {
    for (char& c : s) c = text::asciiLower(c);
    return s;
}

struct FileState {
    std::int64_t device = 0;
    std::int64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};

std::optional<FileState> statFile(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileState s;
    s.device = static_cast<std::int64_t>(st.st_dev);
    s.inode = static_cast<std::int64_t>(st.st_ino);
    s.size = static_cast<std::int64_t>(st.st_size);
    s.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

// The replay extensions of every game, once each, lower case.
std::vector<std::string> extensionsOf(const GameCatalogue& games) {
    std::vector<std::string> out;
    for (const GameClass& g : games) {
        const std::string e = lowerAscii(g.Extension);
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    }
    return out;
}

std::string extensionOf(const std::string& name, const std::vector<std::string>& extensions) {
    for (const std::string& e : extensions) {
        if (name.size() > e.size() && text::iequals(std::string_view(name).substr(name.size() - e.size()), e)) return e;
    }
    return {};
}

// Reads files on a few threads, each as a search reads it (with the rating).
std::vector<ReplayRead> readAll(const GameCatalogue& games, const std::vector<fs::path>& files, unsigned threads,
                                std::stop_token stop) {
    std::vector<ReplayRead> reads(files.size());
    SearchRunner reader(games, SearchCriteria{}, 1);
    reader.setReadsRating(true);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (;;) {
            if (stop.stop_requested()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= files.size()) return;
            reads[i] = reader.read(files[i]);
        }
    };
    const unsigned count = static_cast<unsigned>(std::min<std::size_t>(threads, files.size()));
    if (count <= 1) {
        work();
        return reads;
    }
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < count; ++t) pool.emplace_back(work);
    return reads;
}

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

std::string joinArguments(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) {
        out.append(a);
        out.push_back('\0');
    }
    return out;
}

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

}  // namespace

fs::path ReplayLibrary::FileIn(const fs::path& programFolder) {
    return programFolder / "Library" / "library.sqlite";
}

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
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    auto open = [&]() -> std::unique_ptr<sqlite::Database> {
        auto db = std::make_unique<sqlite::Database>(file);
        db->setBusyTimeout(kBusyTimeoutMs);
        db->exec("PRAGMA journal_mode=WAL");
        db->exec("PRAGMA synchronous=NORMAL");
        db->exec("PRAGMA foreign_keys=ON");
        sqlite::Statement tables(*db, "SELECT count(*) FROM sqlite_master WHERE type='table'");
        tables.step();
        const bool empty = tables.integer(0) == 0;
        if (!empty) {
            sqlite::Statement hasMeta(*db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name='meta'");
            hasMeta.step();
            if (hasMeta.integer(0) == 0) throw NotOurs{};
            sqlite::Statement app(*db, "SELECT value FROM meta WHERE key='application'");
            if (!app.step() || app.text(0) != kApplication) throw NotOurs{};
            sqlite::Statement schema(*db, "SELECT value FROM meta WHERE key='schema'");
            if (!schema.step() || schema.text(0) != kSchema) throw NotOurs{};
        }
        return db;
    };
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
        out.notice = "The library index " + file.string() + " " + why + "; it was moved to " + aside.string() +
                     " and is built again.";
        return true;
    };
    std::unique_ptr<sqlite::Database> db;
    try {
        db = open();
    } catch (const NotOurs&) {
        if (!moveAside("is not one of ours")) {
            out.error = "cannot move " + file.string() + " aside";
            return out;
        }
    } catch (const sqlite::Error& e) {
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
        std::unique_ptr<ReplayLibrary> library(new ReplayLibrary(std::move(db), games));
        library->createSchema();
        out.library = std::move(library);
    } catch (const std::exception& e) {
        out.error = e.what();
    } catch (const NotOurs&) {
        out.error = file.string() + " is not a library index";
    }
    return out;
}

ReplayLibrary::ReplayLibrary(std::unique_ptr<sqlite::Database> db, const GameCatalogue& games)
    : m_db(std::move(db)), m_games(games) {}

ReplayLibrary::~ReplayLibrary() = default;

void ReplayLibrary::createSchema() {
    sqlite::Transaction t(*m_db);
    m_db->exec(
        "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT);"
        "CREATE TABLE IF NOT EXISTS folders(id INTEGER PRIMARY KEY, path TEXT UNIQUE NOT NULL,"
        " position INTEGER NOT NULL);"
        "CREATE TABLE IF NOT EXISTS files(id INTEGER PRIMARY KEY,"
        " folder INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,"
        " rel TEXT NOT NULL, walk_key BLOB NOT NULL, ext TEXT NOT NULL,"
        " device INTEGER, inode INTEGER, size INTEGER, mtime_ns INTEGER, stamp INTEGER,"
        " valid INTEGER NOT NULL, game INTEGER, played INTEGER, length INTEGER, map TEXT, game_type TEXT,"
        " rating INTEGER, version TEXT, seed INTEGER, hash INTEGER, read BLOB, UNIQUE(folder, rel));"
        "CREATE INDEX IF NOT EXISTS files_order ON files(folder, walk_key);"
        "CREATE INDEX IF NOT EXISTS files_game ON files(game, valid);"
        "CREATE INDEX IF NOT EXISTS files_size ON files(size);"
        "CREATE TABLE IF NOT EXISTS players(file INTEGER NOT NULL REFERENCES files(id) ON DELETE CASCADE,"
        " slot INTEGER, name TEXT, name_key TEXT, uid TEXT, kind TEXT, faction INTEGER, team INTEGER,"
        " colour INTEGER, revealed INTEGER);"
        "CREATE INDEX IF NOT EXISTS players_file ON players(file);"
        "CREATE INDEX IF NOT EXISTS players_uid ON players(uid COLLATE NOCASE);"
        "CREATE INDEX IF NOT EXISTS players_name ON players(name_key);"
        "CREATE TABLE IF NOT EXISTS searches(name TEXT PRIMARY KEY, arguments BLOB NOT NULL);");
    sqlite::Statement meta(*m_db, "INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    meta.bind(1, std::string_view("application")).bind(2, std::string_view(kApplication)).run();
    meta.bind(1, std::string_view("schema")).bind(2, std::string_view(kSchema)).run();
    t.commit();
}

std::vector<LibraryFolder> ReplayLibrary::folders() {
    std::vector<LibraryFolder> out;
    sqlite::Statement q(*m_db,
                        "SELECT fo.path, (SELECT count(*) FROM files f WHERE f.folder = fo.id) FROM folders fo "
                        "ORDER BY fo.position");
    while (q.step()) out.push_back({q.text(0), static_cast<std::size_t>(q.integer(1))});
    return out;
}

bool ReplayLibrary::addFolder(const fs::path& folder) {
    const std::string key = FolderKey(folder);
    sqlite::Transaction t(*m_db);
    sqlite::Statement add(*m_db,
                          "INSERT OR IGNORE INTO folders(path, position) "
                          "VALUES(?, (SELECT coalesce(max(position), 0) + 1 FROM folders))");
    add.bind(1, key).run();
    const bool added = m_db->changes() > 0;
    t.commit();
    return added;
}

bool ReplayLibrary::removeFolder(const fs::path& folder) {
    sqlite::Transaction t(*m_db);
    sqlite::Statement remove(*m_db, "DELETE FROM folders WHERE path = ?");
    remove.bind(1, FolderKey(folder)).run();
    const bool removed = m_db->changes() > 0;
    t.commit();
    return removed;
}

namespace {

struct Pending {
    std::int64_t id = 0;  // 0: new
    std::string relative;
    fs::path file;
    FileState state;
    bool changed = false;  // read again because the file changed (not only a retry)
};

struct Writer {
    sqlite::Database& db;
    sqlite::Statement insert{db,
                             "INSERT INTO files(folder, rel, walk_key, ext, device, inode, size, mtime_ns, stamp, "
                             "valid, game, played, length, map, game_type, rating, version, seed, read) "
                             "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, "
                             "?18, ?19)"};
    sqlite::Statement update{db,
                             "UPDATE files SET device = ?5, inode = ?6, size = ?7, mtime_ns = ?8, stamp = ?9, "
                             "valid = ?10, game = ?11, played = ?12, length = ?13, map = ?14, game_type = ?15, "
                             "rating = ?16, version = ?17, seed = ?18, read = ?19, hash = NULL WHERE id = ?20"};
    sqlite::Statement dropPlayers{db, "DELETE FROM players WHERE file = ?"};
    sqlite::Statement existing{db, "SELECT id FROM files WHERE folder = ? AND rel = ?"};
    sqlite::Statement addPlayer{db,
                                "INSERT INTO players(file, slot, name, name_key, uid, kind, faction, team, colour, "
                                "revealed) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"};

    void write(std::int64_t folder, const Pending& given, const std::string& ext, const ReplayRead& read) {
        // Another writer may have added or dropped the file since it was
        // looked up: what the index holds now decides.
        Pending p = given;
        existing.bind(1, folder).bind(2, p.relative);
        p.id = existing.step() ? existing.integer(0) : 0;
        existing.reset();
        const bool fresh = p.id == 0;
        sqlite::Statement& s = fresh ? insert : update;
        if (fresh) {
            s.bind(1, folder).bind(2, p.relative).bindBlob(3, WalkOrderKey(p.relative)).bind(4, ext);
        }
        s.bind(5, p.state.device).bind(6, p.state.inode).bind(7, p.state.size).bind(8, p.state.mtimeNs);
        s.bind(9, ReplayLibrary::kReaderStamp).bind(10, read.valid() ? 1 : 0);
        if (read.valid()) {
            const ReplaySummary& r = read.summary;
            s.bind(11, static_cast<int>(r.Game)).bind(12, static_cast<std::int64_t>(PlayedSortKey(r)));
            s.bind(13, r.Length).bind(14, MapName(r)).bind(15, r.GameType).bind(16, static_cast<int>(r.Rating));
            s.bind(17, r.Version).bind(18, r.Seed).bindBlob(19, EncodeRead(read));
        } else {
            for (int i = 11; i <= 19; ++i) s.bindNull(i);
        }
        if (!fresh) s.bind(20, p.id);
        s.run();
        const std::int64_t id = fresh ? db.lastInsertId() : p.id;
        if (!fresh) dropPlayers.bind(1, id).run();
        if (!read.valid()) return;
        for (std::size_t slot = 0; slot < read.summary.Players.size(); ++slot) {
            const PlayerSlot& pl = read.summary.Players[slot];
            if (pl.Kind == 'X') continue;
            addPlayer.bind(1, id).bind(2, static_cast<std::int64_t>(slot)).bind(3, pl.Name);
            addPlayer.bind(4, PlayerNameKey(pl.Name)).bind(5, pl.Uid).bind(6, std::string(1, pl.Kind));
            addPlayer.bind(7, static_cast<int>(pl.Faction)).bind(8, static_cast<int>(pl.Team));
            addPlayer.bind(9, static_cast<int>(pl.Colour)).bind(10, read.RevealedRandom[slot] ? 1 : 0);
            addPlayer.run();
        }
    }
};

}  // namespace

RefreshCounts ReplayLibrary::refresh(WorkControl& work, unsigned threads) {
    RefreshCounts counts;
    if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    const std::vector<std::string> extensions = extensionsOf(m_games);
    struct Folder {
        std::int64_t id;
        std::string path;
    };
    std::vector<Folder> folders;
    {
        sqlite::Statement q(*m_db, "SELECT id, path FROM folders ORDER BY position");
        while (q.step()) folders.push_back({q.integer(0), q.text(1)});
    }
    const std::stop_token stop = work.stopToken();
    for (const Folder& folder : folders) {
        if (stop.stop_requested()) {
            counts.stopped = true;
            break;
        }
        const fs::path root = folder.path.empty() ? fs::path("/") : fs::path(folder.path);
        std::error_code ec;
        FolderWalkResult walk;
        if (!fs::is_directory(root, ec)) {
            counts.missing.push_back(folder.path);
        } else {
            work.progress(0, 0, "Looking through " + folder.path + "...");
            walk = WalkReplayFolder(root, extensions, true, stop);
            if (walk.stopped) {
                counts.stopped = true;
                break;
            }
            if (!walk.error.empty()) counts.warnings.push_back(folder.path + ": " + walk.error);
            counts.warnings.insert(counts.warnings.end(), walk.warnings.begin(), walk.warnings.end());
        }

        struct Known {
            std::int64_t id;
            FileState state;
            std::int64_t stamp;
            bool valid;
            bool seen = false;
        };
        std::unordered_map<std::string, Known> known;
        {
            sqlite::Statement q(*m_db,
                                "SELECT id, rel, device, inode, size, mtime_ns, stamp, valid FROM files WHERE folder = ?");
            q.bind(1, folder.id);
            while (q.step()) {
                known.emplace(q.text(1), Known{q.integer(0), {q.integer(2), q.integer(3), q.integer(4), q.integer(5)},
                                              q.integer(6), q.integer(7) != 0});
            }
        }
        std::vector<Pending> pending;
        for (const fs::path& file : walk.files) {
            const auto state = statFile(file);
            if (!state) continue;
            std::string relative = file.lexically_relative(root).generic_string();
            const auto it = known.find(relative);
            if (it == known.end()) {
                pending.push_back({0, std::move(relative), file, *state, false});
                continue;
            }
            Known& k = it->second;
            k.seen = true;
            const bool changed = k.state.device != state->device || k.state.inode != state->inode ||
                                 k.state.size != state->size || k.state.mtimeNs != state->mtimeNs ||
                                 k.stamp != kReaderStamp;
            // Files that gave no replay are tried again each time.
            if (changed || !k.valid) pending.push_back({k.id, std::move(relative), file, *state, changed});
        }

        std::size_t done = 0;
        for (std::size_t start = 0; start < pending.size(); start += kChunk) {
            if (stop.stop_requested()) {
                counts.stopped = true;
                break;
            }
            const std::size_t end = std::min(pending.size(), start + kChunk);
            std::vector<fs::path> files;
            for (std::size_t i = start; i < end; ++i) files.push_back(pending[i].file);
            const std::vector<ReplayRead> reads = readAll(m_games, files, threads, stop);
            if (stop.stop_requested()) {
                counts.stopped = true;
                break;
            }
            sqlite::Transaction t(*m_db);
            Writer writer{*m_db};
            for (std::size_t i = start; i < end; ++i) {
                const Pending& p = pending[i];
                const ReplayRead& read = reads[i - start];
                writer.write(folder.id, p, extensionOf(p.relative, extensions), read);
                if (p.id == 0) ++counts.indexed;
                else if (p.changed) ++counts.reread;
                if (!read.valid()) ++counts.unreadable;
            }
            t.commit();
            done = end;
            work.progress(done, pending.size(), "Indexing " + folder.path + "...");
        }
        if (counts.stopped) break;
        // What the walk did not see left the folder.
        sqlite::Transaction t(*m_db);
        sqlite::Statement drop(*m_db, "DELETE FROM files WHERE id = ?");
        for (const auto& [relative, k] : known) {
            if (k.seen) continue;
            drop.bind(1, k.id).run();
            ++counts.removed;
        }
        t.commit();
    }
    return counts;
}

bool ReplayLibrary::indexNow(const fs::path& file) {
    const std::string path = FolderKey(file);
    const std::vector<std::string> extensions = extensionsOf(m_games);
    const std::string ext = extensionOf(path, extensions);
    if (ext.empty()) return false;
    sqlite::Statement q(*m_db, "SELECT id, path FROM folders ORDER BY position");
    bool any = false;
    while (q.step()) {
        const std::string folder = q.text(1);
        const std::string prefix = folder == "/" ? folder : folder + "/";
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        const auto state = statFile(path);
        if (!state) return false;
        Pending p;
        p.relative = path.substr(prefix.size());
        p.file = path;
        p.state = *state;
        sqlite::Statement existing(*m_db, "SELECT id FROM files WHERE folder = ? AND rel = ?");
        existing.bind(1, q.integer(0)).bind(2, p.relative);
        if (existing.step()) p.id = existing.integer(0);
        const std::vector<ReplayRead> reads = readAll(m_games, {p.file}, 1, {});
        sqlite::Transaction t(*m_db);
        Writer writer{*m_db};
        writer.write(q.integer(0), p, ext, reads.front());
        t.commit();
        any = true;
    }
    return any;
}

void ReplayLibrary::forEachReplay(const std::vector<int>& games, const std::function<void(const LibraryEntry&)>& visit) {
    std::string list;
    for (int g : games) {
        if (g < 0 || g >= kGameCount) continue;
        if (!list.empty()) list += ',';
        list += std::to_string(g);
    }
    if (list.empty()) return;
    sqlite::Statement q(*m_db,
                        "SELECT f.id, fo.position, fo.path, f.rel, f.size, f.read, f.ext, f.game FROM files f "
                        "JOIN folders fo ON fo.id = f.folder WHERE f.valid = 1 AND f.game IN (" +
                            list + ") ORDER BY fo.position, f.walk_key");
    std::array<std::string, kGameCount> extension;
    for (int g = 0; g < kGameCount; ++g) extension[static_cast<std::size_t>(g)] = lowerAscii(m_games[g].Extension);
    LibraryEntry e;
    while (q.step()) {
        const auto game = static_cast<std::size_t>(q.integer(7));
        if (game >= extension.size() || q.text(6) != extension[game]) continue;
        auto read = DecodeRead(q.blob(5));
        if (!read) continue;
        e.id = q.integer(0);
        e.folderIndex = static_cast<std::size_t>(q.integer(1));
        e.folder = q.text(2);
        e.relative = q.text(3);
        e.size = static_cast<std::uint64_t>(q.integer(4));
        e.read = std::move(*read);
        visit(e);
    }
}

std::vector<LibraryEntry> ReplayLibrary::find(const LibraryQuery& query) {
    std::vector<LibraryEntry> out;
    forEachReplay(query.games, [&](const LibraryEntry& e) {
        if (!query.subfolders && e.relative.find('/') != std::string::npos) return;
        if (!MatchesLibraryQuery(query, e.read, m_games)) return;
        out.push_back(e);
        out.back().order = out.size() - 1;
    });
    return out;
}

void ReplayLibrary::forEachFile(bool withReads, const std::function<void(const LibraryEntry&)>& visit) {
    sqlite::Statement q(*m_db,
                        std::string("SELECT f.id, fo.position, fo.path, f.rel, f.size, ") +
                            (withReads ? "f.read" : "NULL") +
                            " FROM files f JOIN folders fo ON fo.id = f.folder ORDER BY fo.position, f.walk_key");
    LibraryEntry e;
    while (q.step()) {
        e.id = q.integer(0);
        e.folderIndex = static_cast<std::size_t>(q.integer(1));
        e.folder = q.text(2);
        e.relative = q.text(3);
        e.size = static_cast<std::uint64_t>(q.integer(4));
        e.read = ReplayRead{};
        if (withReads && !q.isNull(5)) {
            if (auto read = DecodeRead(q.blob(5))) e.read = std::move(*read);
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
    const auto before = statFile(file);
    bool ok = false;
    const std::uint64_t h = hashFile(file, ok);
    if (!ok || !before) return std::nullopt;
    // Kept only while the file is as the index knows it.
    sqlite::Statement keep(*m_db, "UPDATE files SET hash = ? WHERE id = ? AND size = ? AND mtime_ns = ?");
    keep.bind(1, static_cast<std::int64_t>(h)).bind(2, entry.id).bind(3, before->size).bind(4, before->mtimeNs).run();
    return h;
}

void ReplayLibrary::saveSearch(const std::string& name, const std::vector<std::string>& arguments) {
    sqlite::Statement q(*m_db, "INSERT OR REPLACE INTO searches(name, arguments) VALUES(?, ?)");
    q.bind(1, name).bindBlob(2, joinArguments(arguments)).run();
}

std::vector<std::pair<std::string, std::vector<std::string>>> ReplayLibrary::savedSearches() {
    std::vector<std::pair<std::string, std::vector<std::string>>> out;
    sqlite::Statement q(*m_db, "SELECT name, arguments FROM searches ORDER BY name");
    while (q.step()) out.emplace_back(q.text(0), splitArguments(q.blob(1)));
    return out;
}

bool ReplayLibrary::deleteSearch(const std::string& name) {
    sqlite::Statement q(*m_db, "DELETE FROM searches WHERE name = ?");
    q.bind(1, name).run();
    return m_db->changes() > 0;
}

std::size_t ReplayLibrary::fileCount() {
    sqlite::Statement q(*m_db, "SELECT count(*) FROM files");
    q.step();
    return static_cast<std::size_t>(q.integer(0));
}

}  // namespace vx
