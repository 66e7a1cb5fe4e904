/*
 * Gives the database tests a temporary program folder with its Options.ini settings, a
 * PlayerDatabases store over that folder, and a UI hook that keeps every message, error, warning,
 * wait label and beep for later checks. Tests call ready to load the store's lists, or restart to
 * replace the store with a new one over the same files and load it. They use put and file to write
 * and read files under the folder.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramFolder.h"
#include "settings/Settings.h"
#include "support/TempDir.h"

namespace vx::test {

// Records what the databases tell the user.
class RecordingDatabaseUi final : public DatabaseUiHook {
public:
    std::vector<std::string> messages, errors, warnings, labels;
    int beeps = 0;
    void messagePanel(const std::string& t) override { messages.push_back(t); }
    void waitLabel(const std::string& t) override { labels.push_back(t); }
    void error(const std::string& t) override { errors.push_back(t); }
    void warning(const std::string& t) override { warnings.push_back(t); }
    void beep() override { ++beeps; }
};

// A program folder with its settings and databases, all games ticked.
class DatabaseFixture : public ::testing::Test {
protected:
    TempDir home;
    GameCatalogue games;
    Settings settings{home.path() / "Options.ini", WithTrailingSeparator(home.path())};
    std::array<bool, kGameCount> ticked{true, true, true, true, true, true, true, true, true, true};
    RecordingDatabaseUi ui;
    // Built after home, games, settings, ticked and ui because members initialise in declaration
    // order and makeStore reads all of them. Moving this line above them would hand the store
    // unbuilt members.
    std::unique_ptr<PlayerDatabases> db = makeStore();
    ReplayContext replay{games};

    std::unique_ptr<PlayerDatabases> makeStore() {
        // The callback reads ticked through this at each call, so a test that sets ticked[g] to
        // false after setup changes what the store treats as ticked.
        auto store = std::make_unique<PlayerDatabases>(games, settings, WithTrailingSeparator(home.path()),
                                                       [this](int g) { return ticked[static_cast<std::size_t>(g)]; });
        store->setUi(&ui);
        return store;
    }
    // A fresh store over the same folder, as at the next start.
    void restart() {
        db = makeStore();
        db->loadAll();
    }
    void ready() {
        db->loadAll();
    }
    std::string file(const std::string& relative) const { return readFile(home.path() / relative); }
    void put(const std::string& relative, const std::string& bytes) const { home.write(relative, bytes); }
    static std::vector<DbRow> rowsOf(const DatabaseTable& t) { return t.rows(); }
};

inline DbRow row(std::string uid, std::string name, std::string desc = {}) {
    DbRow r;
    r.uid = std::move(uid);
    r.name = std::move(name);
    r.desc = std::move(desc);
    return r;
}

}  // namespace vx::test
