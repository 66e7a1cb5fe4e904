/*
 * Keeps each database game's player lists as tables on pages, where the first game with databases
 * on a page owns it and pageOf maps other games to it. A load reads a table's XML file and falls
 * back to its backup when the main file is missing or damaged. It marks a rejected file so
 * saveTable never writes over it, and loadTables reads files on worker threads before taking them
 * in game order. A working copy from beginJob reads the program's tables through base pointers and
 * clones one on its first non-const access, using snapshot maps for sizes and ticked games. endJob
 * moves the copy's contents back and then makes the adds queued meanwhile.
 */
#include "databases/PlayerDatabases.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/ParallelEach.h"
#include "core/Text.h"
#include "databases/DatabaseXml.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplaySummary.h"
#include "settings/ProgramFiles.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

namespace {
// Where the database sizes live in the settings.
constexpr const char* kSizeSection = "Global";
}  // namespace

namespace {

// The pattern must take exactly two %s; text longer than 255 characters is cut off by snprintf.
std::string format2(const char* pattern, const std::string& a, std::string_view b) {
    char buf[256];
    std::snprintf(buf, sizeof buf, pattern, a.c_str(), std::string(b).c_str());
    return buf;
}

}  // namespace

PlayerDatabases::PlayerDatabases(const GameCatalogue& games, Settings& settings,
                                 std::string programFolder, std::function<bool(int)> checked)
    : m_games(games),
      m_settings(settings),
      m_programFolder(std::move(programFolder)),
      m_checked(std::move(checked)) {
    // -1 marks a page no game owns; only the first game with databases on a page gets tables, and
    // later games on that page share them.
    m_pageGame.fill(-1);
    for (int i = 0; i < kGameCount; ++i) {
        const GameClass& g = games[i];
        // A DbPage past the last page leaves the game without tables.
        if (!g.has(kKeepsPlayerDatabases) || g.DbPage >= kDbPages) continue;
        const std::size_t page = g.DbPage;
        if (m_pageGame[page] >= 0) continue;
        m_pageGame[page] = i;
        for (DbType t : kDbTypes) {
            m_tables[page][static_cast<std::size_t>(DbTypeIndex(t))].own = std::make_unique<DatabaseTable>(t);
        }
    }
}

// The copy starts with m_busy false and no checked callback; m_inJob makes gameChecked and the
// size settings use the snapshots taken below.
PlayerDatabases::PlayerDatabases(const PlayerDatabases& owner)
    : m_games(owner.m_games),
      m_settings(owner.m_settings),
      m_programFolder(owner.m_programFolder),
      m_ui(owner.m_ui),
      m_loaded(owner.m_loaded),
      m_databasesOff(owner.m_databasesOff),
      m_newVersionStart(owner.m_newVersionStart),
      m_pageGame(owner.m_pageGame),
      m_inUse(owner.m_inUse),
      m_rejected(owner.m_rejected),
      m_fromBackup(owner.m_fromBackup),
      m_saveStep(owner.m_saveStep),
      m_inJob(true) {
    for (std::size_t p = 0; p < m_tables.size(); ++p) {
        // The copy owns no tables yet: each slot points at the program's table until pageTable
        // clones it.
        for (std::size_t t = 0; t < kDbTypeCount; ++t) m_tables[p][t].base = owner.m_tables[p][t].get();
    }
    // What the job needs of the settings, as they are now: the working copy
    // never touches the settings store.
    for (int g = 0; g < kGameCount; ++g) {
        m_jobChecked[static_cast<std::size_t>(g)] = owner.checked(g);
        if (!m_games[g].has(kKeepsPlayerDatabases)) continue;
        for (DbType t : kDbTypes) {
            const IntKey key = keys::databaseSize(m_games[g].Code, DbTypeName(t));
            m_jobSizes[key.name] = owner.m_settings.get(key);
        }
    }
}

PlayerDatabases::~PlayerDatabases() = default;

int PlayerDatabases::pageOf(int game) const {
    if (game < 0 || game >= kGameCount) return -1;
    // A game without lists of its own may share another game's page (Rise of
    // the Witch-King files its players with Battle for Middle-earth II); page
    // 0 of such a game means it has none.
    const GameClass& g = m_games[game];
    // Example: a game without databases whose DbPage is 2 uses page 2's tables when some game owns
    // page 2, while with DbPage 0 it has none.
    if (!g.has(kKeepsPlayerDatabases) && g.DbPage == 0) return -1;
    const int page = g.DbPage;
    // A page that no game owns also gives -1.
    return page < kDbPages && m_pageGame[static_cast<std::size_t>(page)] >= 0 ? page : -1;
}

DatabaseTable* PlayerDatabases::pageTable(int page, DbType type) {
    if (page < 0 || page >= kDbPages) return nullptr;
    TableSlot& slot = m_tables[static_cast<std::size_t>(page)][static_cast<std::size_t>(DbTypeIndex(type))];
    // A working copy changes its own copy, never the program's table.
    if (!slot.own && slot.base != nullptr) slot.own = slot.base->clone();
    return slot.own.get();
}

const DatabaseTable* PlayerDatabases::pageTable(int page, DbType type) const {
    if (page < 0 || page >= kDbPages) return nullptr;
    // The const form never copies, so a working copy reads the program's table until it has its
    // own.
    return m_tables[static_cast<std::size_t>(page)][static_cast<std::size_t>(DbTypeIndex(type))].get();
}

DatabaseTable* PlayerDatabases::table(int game, DbType type) {
    return pageTable(pageOf(game), type);
}

const DatabaseTable* PlayerDatabases::table(int game, DbType type) const {
    return pageTable(pageOf(game), type);
}

bool PlayerDatabases::inUse(int game) const {
    const int page = pageOf(game);
    return page >= 0 && m_inUse[static_cast<std::size_t>(page)];
}

void PlayerDatabases::setInUse(int game, bool inUse) {
    const int page = pageOf(game);
    if (page >= 0) m_inUse[static_cast<std::size_t>(page)] = inUse;
}

void PlayerDatabases::releaseTables(int game) {
    const int page = pageOf(game);
    if (page < 0) return;
    for (DbType type : kDbTypes) {
        TableSlot& slot = m_tables[static_cast<std::size_t>(page)][static_cast<std::size_t>(DbTypeIndex(type))];
        if (slot.get() == nullptr) continue;
        // A working copy gets a fresh empty table rather than cloning rows only to drop them, and
        // the program's table is left as it is.
        if (slot.own) {
            slot.own->clear();
        } else {
            slot.own = std::make_unique<DatabaseTable>(type);
        }
    }
    m_inUse[static_cast<std::size_t>(page)] = false;
}

fs::path PlayerDatabases::databaseFolder() const {
    // The program names the folder both "Databases" and "databases".
    const fs::path upper = fs::path(m_programFolder) / files::kDatabases;
    const fs::path lower = fs::path(m_programFolder) / "databases";
    std::error_code ec;
    // Error codes are ignored, so a failed check counts as no directory, and the capitalised name
    // wins when neither folder exists.
    if (!fs::is_directory(upper, ec) && fs::is_directory(lower, ec)) return lower;
    return upper;
}

fs::path PlayerDatabases::tableFile(int game, DbType type) const {
    const int page = pageOf(game);
    // The files sit under the page owner's code; a game without a page uses its own code.
    const int owner = page >= 0 ? m_pageGame[static_cast<std::size_t>(page)] : game;
    return databaseFolder() / m_games[owner].Code / (std::string(DbTypeName(type)) + ".xml");
}

fs::path PlayerDatabases::backupFile(int game, DbType type) const {
    const int page = pageOf(game);
    const int owner = page >= 0 ? m_pageGame[static_cast<std::size_t>(page)] : game;
    return databaseFolder() / m_games[owner].Code / (std::string(DbTypeName(type)) + "_backup.xml");
}

struct PlayerDatabases::TableRead {
    XmlReadResult main;
    XmlReadResult backup;
    bool backupRead = false;
    // The rows of the file that will be taken, in a table of their own, when
    // there are three or more (fewer keep the remembered empty rows).
    std::unique_ptr<DatabaseTable> built;
    std::size_t builtRows = 0;
    bool done = false;
};

namespace {

// Reads a table's files as the load takes them: the main file, and its
// backup when the main one is missing or damaged. Touches nothing shared.
void readTableFiles(const fs::path& file, const fs::path& backup, DbType type, bool mainThere,
                    XmlReadResult& main, XmlReadResult& kept, bool& keptRead) {
    // The backup is read only when the main file is missing or damaged, and keptRead tells
    // loadTable it need not read it again.
    main = mainThere ? ReadDatabaseXml(file, type) : XmlReadResult{};
    if (!mainThere) main.status = XmlReadResult::Status::Missing;
    if (main.status == XmlReadResult::Status::Missing || main.status == XmlReadResult::Status::Damaged) {
        kept = ReadDatabaseXml(backup, type);
        keptRead = true;
    }
}

}  // namespace

int PlayerDatabases::loadTable(int game, DbType type) {
    return loadTable(game, type, nullptr);
}

int PlayerDatabases::loadTable(int game, DbType type, TableRead* read) {
    const int page = pageOf(game);
    if (page < 0) return -1;
    TableSlot& slot = m_tables[static_cast<std::size_t>(page)][static_cast<std::size_t>(DbTypeIndex(type))];
    if (slot.get() == nullptr) return -1;
    const int owner = m_pageGame[static_cast<std::size_t>(page)];
    const GameClass& g = m_games[owner];
    const std::size_t ti = static_cast<std::size_t>(DbTypeIndex(type));
    // In use is set before the early returns; only the unchecked case below clears it, so a table
    // with no file at all stays in use with the rows it had.
    m_inUse[static_cast<std::size_t>(page)] = true;
    m_rejected[static_cast<std::size_t>(page)][ti] = false;
    m_fromBackup[static_cast<std::size_t>(page)][ti] = false;

    // An unchecked game is never in use, whatever files it has.
    if (!gameChecked(owner)) {
        if (slot.own) slot.own->modified = false;
        m_inUse[static_cast<std::size_t>(page)] = false;
        return -1;
    }
    // A load replaces the whole table: a working copy starts from an empty one.
    if (!slot.own) slot.own = std::make_unique<DatabaseTable>(type);
    // A working copy without its own table gets an empty one instead of a clone, since the load
    // replaces every row.
    DatabaseTable* t = slot.own.get();
    t->modified = false;
    const fs::path file = tableFile(owner, type);
    const fs::path backup = backupFile(owner, type);
    std::error_code ec;
    const bool mainThere = fs::exists(file, ec);
    // With neither file present the table keeps its current rows and count setting.
    if (!mainThere && !fs::is_regular_file(backup, ec)) return -1;

    m_ui->loadingGameIcon(g.Icon);
    const IntKey sizeKey = keys::databaseSize(g.Code, DbTypeName(type));
    // The remembered row count comes from the settings, or from the job's copy of them while a job
    // runs.
    const int presize = sizeSetting(sizeKey);
    TableRead here;
    // Without a read done ahead, the files are read here on the calling thread.
    if (read == nullptr) {
        read = &here;
        readTableFiles(file, backup, type, mainThere, here.main, here.backup, here.backupRead);
    }
    XmlReadResult result = std::move(read->main);
    if (result.status == XmlReadResult::Status::Damaged) {
        m_ui->error("Invaild Database XML file!(" + file.string() + ")\r\nUID = " + result.failedUid +
                    "; Player Name = " + result.failedName +
                    "\r\nTry Opening File and try to find such player. Any Field must not include "
                    "only spaces!");
    }
    // A save cut short, or a damaged file: the backup is the last complete
    // copy, so it is taken instead (and kept as the backup at the next save).
    if (result.status == XmlReadResult::Status::Missing || result.status == XmlReadResult::Status::Damaged) {
        XmlReadResult kept = read->backupRead ? std::move(read->backup) : ReadDatabaseXml(backup, type);
        // If the backup also fails, result keeps the main file's status and the branches below
        // treat it by that.
        if (kept) {
            m_ui->warning(file.string() + (result.status == XmlReadResult::Status::Missing
                                               ? " was missing or could not be read"
                                               : " is damaged") +
                          "; its backup " + backup.filename().string() + " was loaded instead (" +
                          std::to_string(kept.names) + " names).");
            result = std::move(kept);
            m_fromBackup[static_cast<std::size_t>(page)][ti] = true;
        }
    }
    if (result.status == XmlReadResult::Status::WrongRoot ||
        result.status == XmlReadResult::Status::Missing) {
        // The table keeps its remembered number of empty rows.
        std::vector<DbRow> empty(static_cast<std::size_t>(std::clamp(presize, 0, 2)));
        t->assign(std::move(empty));
        // Only a wrong root marks the table rejected; a missing file with no usable backup may be
        // written at the next save.
        m_rejected[static_cast<std::size_t>(page)][ti] = result.status == XmlReadResult::Status::WrongRoot;
        return -1;
    }
    int count = result.names;
    std::vector<DbRow> rows;
    if (result.status == XmlReadResult::Status::Damaged) {
        // A damaged file with no usable backup places no rows and is rejected, so the damaged file
        // stays on disk.
        count = 0;
        m_rejected[static_cast<std::size_t>(page)][ti] = true;
    } else {
        rows = std::move(result.rows);
        // When a table was built ahead the rows were moved into it, so their number comes from
        // builtRows.
        const std::size_t rowCount = read->built ? read->builtRows : rows.size();
        if (static_cast<long>(rowCount) > presize && presize >= 0) {
            m_ui->waitLabel(format2("Loading %s %s database...", g.Code, DbTypeName(type)) +
                            " (optimization mode)");
        }
        // Rows beyond the names are the remembered empty rows, kept only while
        // the table stays shorter than three rows.
        const std::size_t total = std::max<std::size_t>(rowCount, static_cast<std::size_t>(std::max(presize, 0)));
        // Example: one name with a remembered size of 2 gives two rows, the second empty, but with
        // a remembered size of 4 the total is 4, so the single row stays alone.
        if (total < 3) rows.resize(total);
    }
    // The table built ahead is used only for a good read, and its content moves into the slot's
    // existing table object.
    if (read->built && result.status == XmlReadResult::Status::Ok) {
        t->takeContentOf(*read->built);
        t->modified = false;
    } else {
        t->assign(std::move(rows));
    }
    // The size setting follows the table's row count, padding rows included.
    setSizeSetting(sizeKey, static_cast<int>(t->rowCount()));
    return count;
}

bool PlayerDatabases::saveTable(int game, DbType type) {
    if (m_databasesOff || !m_loaded) return true;
    // Going through the const table means a working copy never clones a table just to save it.
    const DatabaseTable* t = std::as_const(*this).table(game, type);
    if (t == nullptr) return true;
    const int page = pageOf(game);
    const std::size_t ti = static_cast<std::size_t>(DbTypeIndex(type));
    const int owner = m_pageGame[static_cast<std::size_t>(page)];
    const GameClass& g = m_games[owner];
    const IntKey sizeKey = keys::databaseSize(g.Code, DbTypeName(type));
    // On a new version's first start every table's size is recorded, even for a table that is left
    // unchanged.
    if (m_newVersionStart) setSizeSetting(sizeKey, static_cast<int>(t->rowCount()));
    if (!t->modified || !m_inUse[static_cast<std::size_t>(page)]) return true;
    // A rejected file is never written back.
    if (m_rejected[static_cast<std::size_t>(page)][ti]) return true;
    m_ui->messagePanel(format2("Saving %s %s database...", g.Code, DbTypeName(type)));
    const std::string document = FormatDatabaseXml(*t);
    if (!m_newVersionStart) setSizeSetting(sizeKey, static_cast<int>(t->rowCount()));

    const fs::path folder = databaseFolder();
    std::error_code ec;
    // The folder is the program's own: made without a word, as the first
    // start's other folders are; only a failure is said.
    if (!fs::is_directory(folder, ec)) {
        // A failure to create the folder is reported, but the save still goes on to the write
        // below.
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec)) {
            m_ui->error("Can't create Database folder. Make sure you have such permissions.");
        }
    }
    const fs::path gameFolder = folder / g.Code;
    fs::create_directories(gameFolder, ec);
    const fs::path file = gameFolder / (std::string(DbTypeName(type)) + ".xml");
    const fs::path backup = gameFolder / (std::string(DbTypeName(type)) + "_backup.xml");
    // A table taken from its backup keeps that backup: the file beside it is
    // not a complete copy to back up.
    bool& fromBackup = m_fromBackup[static_cast<std::size_t>(page)][ti];
    // !fromBackup keeps a table loaded from its backup from replacing that backup with the file
    // beside it; m_saveStep is called at each step of the write.
    const std::string failure = WriteDatabaseFile(file, backup, document, !fromBackup, m_saveStep);
    if (!failure.empty()) {
        m_ui->error("Can't create " + file.string() + " file. Make sure you have such permission.");
        return false;
    }
    // After a full save the main file is complete again, so the next save may back it up.
    fromBackup = false;
    return true;
}

bool PlayerDatabases::saveAll() {
    bool ok = true;
    for (int i = 0; i < kGameCount; ++i) {
        if (!m_games[i].has(kKeepsPlayerDatabases)) continue;
        // saveTable is called before the && so that every table is saved even after one has
        // failed.
        for (DbType t : kDbTypes) ok = saveTable(i, t) && ok;
    }
    return ok;
}

void PlayerDatabases::loadAll() {
    loadTables(NoWork());
    m_loaded = true;
}

void PlayerDatabases::loadTables(WorkControl& work) {
    m_ui->waitLabel("Loading ...");
    // The files are read and indexed side by side first (each table on its
    // own); then each is taken in game order, with its messages, as before.
    struct Ahead {
        int page;
        DbType type;
        fs::path file, backup;
        bool mainThere;
        TableRead read;
    };
    std::vector<Ahead> ahead;
    for (int i = 0; i < kGameCount; ++i) {
        if (!m_games[i].has(kKeepsPlayerDatabases) || !gameChecked(i)) continue;
        const int page = pageOf(i);
        // Only the page's owner reads ahead; another game on the same page reaches loadTable
        // without a read.
        if (page < 0 || m_pageGame[static_cast<std::size_t>(page)] != i) continue;
        for (DbType t : kDbTypes) {
            std::error_code ec;
            const fs::path file = tableFile(i, t);
            const fs::path backup = backupFile(i, t);
            const bool mainThere = fs::exists(file, ec);
            // Tables with neither file are not read ahead, and loadTable returns early for them
            // too.
            if (!mainThere && !fs::is_regular_file(backup, ec)) continue;
            ahead.push_back({page, t, file, backup, mainThere, {}});
        }
    }
    // Each worker touches only its own entry of ahead, and the vector is not resized while they
    // run.
    ParallelEach(ahead.size(), ReadingThreads(), work.stopToken(), [&ahead](std::size_t k) {
        Ahead& a = ahead[k];
        readTableFiles(a.file, a.backup, a.type, a.mainThere, a.read.main, a.read.backup, a.read.backupRead);
        // This repeats loadTable's choice: the backup is taken only when the main read failed and
        // the backup read succeeded.
        XmlReadResult& taken = a.read.main || !a.read.backupRead || !a.read.backup ? a.read.main : a.read.backup;
        // Tables of three or more rows are built and indexed here, off the calling thread, while
        // smaller ones keep their rows for loadTable's padding.
        if (taken && taken.rows.size() >= 3) {
            a.read.builtRows = taken.rows.size();
            a.read.built = std::make_unique<DatabaseTable>(a.type);
            a.read.built->assign(std::move(taken.rows));
        }
        // An entry that was not read keeps done false, so readFor gives nullptr and loadTable
        // reads those files itself.
        a.read.done = true;
    });
    auto readFor = [&ahead](int page, DbType type) -> TableRead* {
        for (Ahead& a : ahead) {
            if (a.page == page && a.type == type) return a.read.done ? &a.read : nullptr;
        }
        return nullptr;
    };
    std::size_t done = 0;
    // Progress counts every game and type, so games without databases still move it on.
    const std::size_t total = static_cast<std::size_t>(kGameCount) * kDbTypeCount;
    for (int i = 0; i < kGameCount; ++i) {
        for (DbType t : kDbTypes) {
            ++done;
            if (!m_games[i].has(kKeepsPlayerDatabases)) continue;
            const std::string text = format2("Loading %s %s database...", m_games[i].Code, DbTypeName(t));
            m_ui->messagePanel(text);
            work.progress(done, total, text);
            const int page = pageOf(i);
            TableRead* read = page >= 0 && m_pageGame[static_cast<std::size_t>(page)] == i ? readFor(page, t) : nullptr;
            loadTable(i, t, read);
        }
    }
    m_ui->messagePanel("");
    m_ui->loadingGameIcon(-1);
}

std::shared_ptr<PlayerDatabases> PlayerDatabases::beginJob() {
    // m_inJob refuses a job on a working copy, and m_busy refuses a second job on the program.
    if (m_busy || m_inJob) return nullptr;
    m_busy = true;
    // The constructor is private, so std::make_shared cannot reach it.
    return std::shared_ptr<PlayerDatabases>(new PlayerDatabases(*this));
}

std::vector<int> PlayerDatabases::endJob(std::shared_ptr<PlayerDatabases> working, bool apply) {
    std::vector<int> changed;
    // Without apply or a copy the tables stay as they were, but the waiting adds below are still
    // made.
    if (working && apply) {
        for (std::size_t p = 0; p < m_tables.size(); ++p) {
            bool pageChanged = m_inUse[p] != working->m_inUse[p];
            for (std::size_t t = 0; t < kDbTypeCount; ++t) {
                TableSlot& mine = m_tables[p][t];
                TableSlot& theirs = working->m_tables[p][t];
                // Only tables the copy made its own (cloned, loaded or released) are taken, and
                // only into pages where the program has tables.
                if (!theirs.own || !mine.own) continue;
                // The program's table object stays: whoever shows it sees the new rows.
                mine.own->takeContentOf(*theirs.own);
                // Any table taken marks its page's owner as changed, even if its rows came out the
                // same.
                pageChanged = true;
            }
            if (pageChanged && m_pageGame[p] >= 0) changed.push_back(m_pageGame[p]);
        }
        m_inUse = working->m_inUse;
        m_rejected = working->m_rejected;
        m_fromBackup = working->m_fromBackup;
        // The sizes the job wrote reach the settings only now, in the Global section.
        for (const auto& [name, value] : working->m_jobSizeWrites) m_settings.set(IntKey{kSizeSection, name, 1}, value);
    }
    // The copy and its base pointers are dropped before the program's tables take writes again.
    working.reset();
    // busy is cleared before the waiting adds run, or addPlayer would queue them once more.
    m_busy = false;
    // The writes that came meanwhile, in their order, on the job's result.
    std::vector<WaitingAdd> waiting;
    // Swapping empties the queue before the adds run.
    waiting.swap(m_waiting);
    for (const WaitingAdd& w : waiting) {
        if (addPlayer(w.name, w.uid, w.game, w.type, w.colour, w.desc) > 0) {
            const int page = pageOf(w.game);
            if (page >= 0 && std::find(changed.begin(), changed.end(), m_pageGame[static_cast<std::size_t>(page)]) ==
                                 changed.end()) {
                changed.push_back(m_pageGame[static_cast<std::size_t>(page)]);
            }
        }
    }
    return changed;
}

int PlayerDatabases::sizeSetting(const IntKey& key) const {
    // Only the database sizes are ever asked for here.
    if (!m_inJob) return m_settings.get(key);
    const auto written = m_jobSizeWrites.find(key.name);
    if (written != m_jobSizeWrites.end()) return written->second;
    const auto it = m_jobSizes.find(key.name);
    // Inside a job a value the job wrote wins over the snapshot, and a key in neither map gives
    // its fallback.
    return it != m_jobSizes.end() ? it->second : key.fallback;
}

void PlayerDatabases::setSizeSetting(const IntKey& key, int value) {
    if (m_inJob) {
        m_jobSizeWrites[key.name] = value;
    } else {
        m_settings.set(key, value);
    }
}

bool PlayerDatabases::gameChecked(int game) const {
    // Without a checked callback every game counts as checked.
    return m_inJob ? m_jobChecked[static_cast<std::size_t>(game)] : (m_checked ? m_checked(game) : true);
}

bool PlayerDatabases::showsDisabledNotice(int game) const {
    return !m_databasesOff && m_loaded && game >= 0 && game < kGameCount &&
           m_games[game].has(kKeepsPlayerDatabases) && !checked(game) && !inUse(game);
}

int PlayerDatabases::addPlayer(std::string_view name, std::string_view uid, int game, DbType type,
                               std::uint32_t colour, std::string_view desc) {
    if (m_databasesOff || !inUse(game) || !IsValidUid(uid)) return 0;
    // A queued write returns 0 now; endJob makes it later and reports its game.
    if (m_busy) {
        // A job works on a copy of the tables: this write is made after it.
        m_waiting.push_back({std::string(name), std::string(uid), std::string(desc), game, type, colour});
        return 0;
    }
    DatabaseTable* t = table(game, type);
    if (t == nullptr) {
        m_ui->beep();
        return 0;
    }
    const std::size_t before = t->rowCount();
    // For the UID list, a name in capitals that already appears anywhere under the same
    // four-character prefix is not added again.
    if (type == DbType::Uid && t->hasNameInPrefix(uid.substr(0, 4), text::toUpper(name))) return 0;

    const auto head = t->findHead(uid);
    bool reachedEnd = false;
    if (head) {
        // Inside the UID's own block the head and each alias are compared case-sensitively.
        if (t->row(*head).name == name) return 0;
        std::size_t i = *head + 1;
        for (; i < t->rowCount(); ++i) {
            const DbRow& r = t->row(i);
            if (!DatabaseTable::isAliasUid(r.uid)) break;
            if (r.name == name) return 0;
        }
        reachedEnd = i >= t->rowCount();
    }
    // Repeats are checked before a blank name is refused, and both give 0.
    if (text::trim(name).empty()) return 0;

    DbRow row;
    // A UID that already has a head gets an alias row with " " as its UID; any other UID starts a
    // new block.
    row.uid = head ? std::string(" ") : std::string(uid);
    row.name = std::string(name);
    if (type == DbType::Special) row.desc = std::string(desc);
    if (colour != kNoColour) row.colour = colour;
    // Example: with the head at row 10, aliases at 11 and 12 and the next head at 13, the new
    // alias goes to row 11; a block that runs to the table's end is appended to instead.
    if (!head || reachedEnd) {
        t->appendRow(std::move(row));
    } else {
        t->insertRow(*head + 1, std::move(row));
    }
    t->modified = true;
    return static_cast<int>(t->rowCount() - before);
}

std::array<UidMatches, kDbTypeCount> PlayerDatabases::lookup(const std::string& uid, int game,
                                                             int maxStatic) const {
    std::array<UidMatches, kDbTypeCount> result;
    // An empty UID, or a game whose lists are not in use, gives empty matches for every type.
    if (uid.empty() || game < 0 || game >= kGameCount || !m_games[game].has(kKeepsPlayerDatabases) ||
        !inUse(game)) {
        return result;
    }
    for (DbType type : kDbTypes) {
        const DatabaseTable* t = table(game, type);
        if (t == nullptr) continue;
        UidMatches& m = result[static_cast<std::size_t>(DbTypeIndex(type))];
        m.exact = ExactNames(*t, uid);
        // Prefix matches are sought only for games without kPlayerId, and they are given the exact
        // names joined into lines.
        if (!m_games[game].has(kPlayerId)) PrefixMatches(*t, uid, maxStatic, JoinLines(m.exact), m);
    }
    return result;
}

void PlayerDatabases::add(const ReplaySummary& rec, int slot, int game, DbType type,
                          const std::optional<std::string>& description) {
    addFromReplay(rec, slot, game, type, description);
}

void PlayerDatabases::addFromReplay(const ReplaySummary& rec, int slot, int game, DbType type,
                                    const std::optional<std::string>& description) {
    // slot counts from 1.
    const PlayerSlot& p = rec.Players[static_cast<std::size_t>(slot - 1)];
    addPlayer(p.Name, p.Uid, game, type, DbTypeColour(type), description.value_or(std::string()));
}

bool PlayerDatabases::isOnList(ReplaySummary& rec, int slot, DbType type) {
    return findOnList(rec, slot, type);
}

bool PlayerDatabases::findOnList(ReplaySummary& rec, int slot, DbType type) {
    PlayerSlot& p = rec.Players[static_cast<std::size_t>(slot - 1)];
    // A UID of "0" counts as no UID.
    if (!m_loaded || p.Uid.empty() || p.Uid == "0") return false;
    const DatabaseTable* t = std::as_const(*this).table(rec.Game, type);
    if (t == nullptr) {
        m_ui->beep();
        return false;
    }
    const auto row = t->findUpperUid(text::toUpper(p.Uid));
    if (!row) return false;
    (type == DbType::MapHacker ? p.MhRow : p.SpecRow) = static_cast<std::int32_t>(*row);
    m_ui->showGamePage(m_games[rec.Game].DbPage);
    return true;
}

}  // namespace vx
