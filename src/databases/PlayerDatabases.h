#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "databases/DatabaseTable.h"
#include "databases/DatabaseXml.h"
#include "databases/DatabaseUiHook.h"
#include "databases/UidLookup.h"
#include "core/WorkControl.h"
#include "replays/GameClass.h"
#include "replays/PlayerDatabaseHook.h"
#include "settings/SettingKeys.h"

namespace vx {

class GameCatalogue;
class Settings;
struct PlayerSlot;

// The number of database pages (a game's DbPage; two games may share one).
inline constexpr int kDbPages = 6;

// The per-game UID, map-hacker and special lists: their tables, files and
// flags, the add rule that replays feed, the membership test and the UID
// lookup. Tables change in memory; saveAll writes them back with a backup.
//
// One owner: the program's tables belong to the GUI thread. A long piece of
// work (load, import, scan, merge, optimise, web update) runs on a working
// copy from beginJob: the copy reads the program's tables as they are and
// copies a table the first time it changes it. Meanwhile nobody writes the
// program's tables (the add rule's writes wait, and are made after the job),
// so readers on the GUI thread always see whole tables. endJob takes the
// copy's tables into the program's own table objects.
class PlayerDatabases final : public PlayerDatabaseHook {
public:
    // checked answers whether a game's box in Options, Databases is ticked.
    PlayerDatabases(const GameCatalogue& games, Settings& settings, std::string programFolder,
                    std::function<bool(int game)> checked);
    ~PlayerDatabases() override;

    void setUi(DatabaseUiHook* ui) { m_ui = ui ? ui : &m_silent; }
    DatabaseUiHook& ui() { return *m_ui; }

    // Run state: "/nodb", the first start of a new version, the start-up
    // load done (the one "databases loaded" flag of the program).
    void setDatabasesOff(bool off) { m_databasesOff = off; }
    void setNewVersionStart(bool start) { m_newVersionStart = start; }
    bool loaded() const { return m_loaded; }
    void setLoaded(bool loaded) { m_loaded = loaded; }

    // The table of a game's page (nullptr for games without databases). In
    // a working copy the first non-const access copies the table.
    DatabaseTable* table(int game, DbType type);
    const DatabaseTable* table(int game, DbType type) const;
    DatabaseTable* pageTable(int page, DbType type);
    const DatabaseTable* pageTable(int page, DbType type) const;
    // The game whose files a page holds (-1 for an unused page).
    int pageGame(int page) const { return m_pageGame[static_cast<std::size_t>(page)]; }
    bool inUse(int game) const;
    void setInUse(int game, bool inUse);
    // Lets go of a game's lists: empty tables, not in use.
    void releaseTables(int game);

    // Loading and saving.
    std::filesystem::path databaseFolder() const;
    std::filesystem::path tableFile(int game, DbType type) const;
    std::filesystem::path backupFile(int game, DbType type) const;
    // Names placed, 0 after a rejected file, -1 when nothing was loaded.
    int loadTable(int game, DbType type);
    // False when a file could not be written (the error was shown).
    bool saveTable(int game, DbType type);
    bool saveAll();
    // Called at each step of every file save (tests stop a save there).
    void setSaveStepHook(SaveStepHook hook) { m_saveStep = std::move(hook); }
    // Every table of every database game; then the databases count as loaded.
    void loadAll();
    // The same without the "loaded" flag, for a job off the GUI thread
    // (the caller sets it once the job is back).
    void loadTables(WorkControl& work);
    // Whether the player panel shows the "DB is disabled" notice for a game.
    bool showsDisabledNotice(int game) const;

    // The add rule; returns the rows added (0 or 1).
    int addPlayer(std::string_view name, std::string_view uid, int game, DbType type,
                  std::uint32_t colour, std::string_view desc = {});
    // The UID lookup of the player panel.
    std::array<UidMatches, kDbTypeCount> lookup(const std::string& uid, int game, int maxStatic) const;

    // The working copy of a job (see the class comment), or nullptr while
    // another job runs: one database job at a time. It sees the settings it
    // needs as they were at the start (the database sizes, the ticked games).
    // Both run on the GUI thread.
    std::shared_ptr<PlayerDatabases> beginJob();
    // The job is over: with apply, its tables, flags and size settings become
    // the program's; then the writes that waited are made. Returns the games
    // whose tables changed.
    std::vector<int> endJob(std::shared_ptr<PlayerDatabases> working, bool apply);
    // Whether a job runs on a working copy (the program's tables then take no writes).
    bool busy() const { return m_busy; }
    // What the working copy's own replay reads file players through.
    PlayerDatabaseHook& jobHook() { return m_jobHook; }

    // PlayerDatabaseHook: what the replay readers use.
    bool databasesLoaded() const override { return m_loaded; }
    void add(const ReplaySummary& rec, int slot, int game, DbType type,
             const std::optional<std::string>& description) override;
    bool isOnList(ReplaySummary& rec, int slot, DbType type) override;

    const GameCatalogue& games() const { return m_games; }
    Settings& settings() { return m_settings; }
    const std::string& programFolder() const { return m_programFolder; }
    bool checked(int game) const { return gameChecked(game); }

private:
    // Files players for the job that owns the tables.
    class JobHook final : public PlayerDatabaseHook {
    public:
        explicit JobHook(PlayerDatabases& store) : m_store(store) {}
        bool databasesLoaded() const override { return m_store.m_loaded; }
        void add(const ReplaySummary& rec, int slot, int game, DbType type,
                 const std::optional<std::string>& description) override {
            m_store.addFromReplay(rec, slot, game, type, description);
        }
        bool isOnList(ReplaySummary& rec, int slot, DbType type) override { return m_store.findOnList(rec, slot, type); }

    private:
        PlayerDatabases& m_store;
    };

    // A working copy of owner for a job.
    explicit PlayerDatabases(const PlayerDatabases& owner);

    // One table: the program's own, or in a working copy the program's
    // (read only) until the copy makes its own.
    struct TableSlot {
        std::unique_ptr<DatabaseTable> own;
        const DatabaseTable* base = nullptr;
        const DatabaseTable* get() const { return own ? own.get() : base; }
    };
    // A write of the add rule that came while a job ran.
    struct WaitingAdd {
        std::string name, uid, desc;
        int game;
        DbType type;
        std::uint32_t colour;
    };

    // What the files of one table held, read (and indexed) ahead of the load.
    struct TableRead;
    int loadTable(int game, DbType type, TableRead* read);

    int pageOf(int game) const;
    void addFromReplay(const ReplaySummary& rec, int slot, int game, DbType type,
                       const std::optional<std::string>& description);
    bool findOnList(ReplaySummary& rec, int slot, DbType type);
    // The settings a load and a save use, from the job's copy while one runs.
    int sizeSetting(const IntKey& key) const;
    void setSizeSetting(const IntKey& key, int value);
    bool gameChecked(int game) const;

    const GameCatalogue& m_games;
    Settings& m_settings;
    std::string m_programFolder;
    std::function<bool(int)> m_checked;
    DatabaseUiHook m_silent;
    DatabaseUiHook* m_ui = &m_silent;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_databasesOff = false;
    bool m_newVersionStart = false;
    std::array<int, kDbPages> m_pageGame{};
    std::array<bool, kDbPages> m_inUse{};
    std::array<std::array<TableSlot, kDbTypeCount>, kDbPages> m_tables;
    std::vector<WaitingAdd> m_waiting;
    // Tables whose file was found but rejected: they are never written back,
    // so the file survives until someone repairs it.
    std::array<std::array<bool, kDbTypeCount>, kDbPages> m_rejected{};
    // Tables loaded from their backup file: their next save keeps that backup.
    std::array<std::array<bool, kDbTypeCount>, kDbPages> m_fromBackup{};
    SaveStepHook m_saveStep;
    JobHook m_jobHook{*this};
    // The job's copy of the settings it uses, and what it wrote of them.
    bool m_inJob = false;
    std::map<std::string, int> m_jobSizes;
    std::map<std::string, int> m_jobSizeWrites;
    std::array<bool, kGameCount> m_jobChecked{};
};

}  // namespace vx
