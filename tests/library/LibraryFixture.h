/*
 * Gives the library tests one shared setup. The helpers run the library and find commands in the
 * process and capture their status and both output streams. A single catalogue is built once for
 * every test, and a helper builds a two-player replay. LibraryTest makes a temporary replay folder
 * and program folder for each test. Tests open the library over the program folder, or run the
 * library command against it through lib, which adds the --home option.
 */
#pragma once

// What the library's tests share: the command lines run in the process, the
// catalogue, a two-player replay and a fixture with a replay folder and a
// program folder.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/FindCommand.h"
#include "cli/LibraryCommand.h"
#include "core/WorkControl.h"
#include "library/ReplayLibrary.h"
#include "replays/GameCatalogue.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx::libtest {

namespace fs = std::filesystem;
using test::SageDate;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

struct CliRun {
    int status;
    std::string out, err;
};

// The callback handed to the command answers every lookup with std::nullopt.
inline CliRun library(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunLibraryCommand(args, out, err, [](const std::string&) { return std::nullopt; });
    return {status, out.str(), err.str()};
}

inline CliRun find(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunFindCommand(args, out, err);
    return {status, out.str(), err.str()};
}

// As a function-local static, the catalogue is built on first use and then shared by every later
// test.
inline const GameCatalogue& catalogue() {
    static const GameCatalogue games;
    return games;
}

// Faction ids of Zero Hour: 2 USA, 3 China, 4 GLA.
inline std::string match(const std::string& a, const std::string& b, int factionA = 4, int factionB = 3,
                  std::int32_t seed = 21160562, SageDate date = {}) {
    return SageReplayBuilder(SageMagic::Generals)
        .withSlots({SageSlot::human(a, 1, factionA, 0, "0A000001"), SageSlot::human(b, 2, factionB, 1, "0B000002")})
        .seed(seed)
        .date(date)
        .build();
}

class LibraryTest : public ::testing::Test {
protected:
    // dir is declared before root and home, so it is built first and its path is ready for their
    // initialisers.
    LibraryTest() : root(dir.path() / "replays"), home(dir.path() / "program") {
        fs::create_directories(root);
        fs::create_directories(home);
    }
    // This uses EXPECT rather than ASSERT, so on failure the test goes on and the caller gets a
    // null pointer. The open's notice is kept for later checks.
    std::unique_ptr<ReplayLibrary> open() {
        ReplayLibrary::Opened o = ReplayLibrary::Open(home, catalogue());
        EXPECT_TRUE(o.library) << o.error;
        notice = o.notice;
        return std::move(o.library);
    }
    std::string counts(ReplayLibrary& lib) {
        const RefreshCounts c = lib.refresh(NoWork());
        return std::to_string(c.indexed) + " " + std::to_string(c.reread) + " " + std::to_string(c.removed) + " " +
               std::to_string(c.unreadable);
    }
    std::vector<std::string> homeArg() const { return {"--home", home.string()}; }
    CliRun lib(std::vector<std::string> args) const {
        const std::vector<std::string> home = homeArg();
        // The options go after the first argument, the subcommand, so {"stats", "--json"} becomes
        // stats --home <home> --json.
        args.insert(args.begin() + 1, home.begin(), home.end());
        return library(args);
    }

    test::TempDir dir;
    fs::path root;
    fs::path home;
    std::string notice;
};

}  // namespace vx::libtest
