/*
 * Checks that RunFoldersCommand finds game folders inside a fake Wine prefix, reading environment
 * values through the lambda it is given rather than the real environment. The registry values give
 * the Zero Hour install path, its user data folder name and the Documents folder, and Options.ini
 * in the given home folder supplies a configured replay folder. In JSON mode the output is one
 * object per line.
 */
#include "cli/FoldersCommand.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/FakeWinePrefix.h"

namespace vx {
namespace {

TEST(FoldersCommand, FindsGamesInstalledInAWinePrefix) {
    test::FakeWinePrefix wine;
    wine.machineValue("Software\\Wow6432Node\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
                      "InstallPath", "C:\\Program Files\\EA Games\\Zero Hour");
    wine.machineValue("Software\\Wow6432Node\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour",
                      "UserDataLeafName", "Command and Conquer Generals Zero Hour Data");
    wine.userValue("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
                   "C:\\users\\tester\\Documents");
    wine.writeRegistry();
    wine.driveFolder("users/tester/Documents/Command and Conquer Generals Zero Hour Data/Replays");
    test::TempDir home;
    home.write("Options.ini", "[Global]\nCoHRepPath=/games/coh\n");

    std::ostringstream out, err;
    // The environment lookup goes to the fake prefix, so that prefix is what the command inspects.
    const int status = RunFoldersCommand({"--json", "--home", home.path().string()}, out, err,
                                         [&](const std::string& n) { return wine.env(n); });
    ASSERT_EQ(status, 0) << err.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> games;
    for (std::string line; std::getline(lines, line);) games.push_back(nlohmann::json::parse(line));
    // Ten games are reported, with ZH first.
    ASSERT_EQ(games.size(), 10u);
    const auto& zh = games[0];
    EXPECT_EQ(zh["Code"], "ZH");
    // generals.exe is appended to the install folder taken from the registry.
    EXPECT_EQ(zh["InstallPath"], "C:\\Program Files\\EA Games\\Zero Hour\\generals.exe");
    // The Documents folder, then the user data leaf name, then Replays, ending in a backslash.
    EXPECT_EQ(zh["ReplayFolder"],
              "C:\\users\\tester\\Documents\\Command and Conquer Generals Zero Hour Data\\Replays\\");
    const auto drive = std::filesystem::canonical(wine.prefix() / "drive_c").string();
    // The same folder as a native path under drive_c, compared against the canonical form of the
    // prefix.
    EXPECT_EQ(zh["ReplayFolderNative"],
              drive + "/users/tester/Documents/Command and Conquer Generals Zero Hour Data/Replays/");
    // games[1] gets a Generals data folder under the same Documents folder, even though no
    // registry value names that leaf.
    EXPECT_EQ(games[1]["ReplayFolder"],
              "C:\\users\\tester\\Documents\\Command and Conquer Generals Data\\Replays\\");
    // Taken from the CoHRepPath line in Options.ini.
    EXPECT_EQ(games[5]["ConfiguredFolder"], "/games/coh");

    std::ostringstream text;
    // With no arguments, the plain text form names each game by its code and full title.
    EXPECT_EQ(RunFoldersCommand({}, text, err, [&](const std::string& n) { return wine.env(n); }), 0);
    EXPECT_NE(text.str().find("ZH (Command and Conquer Generals Zero Hour)"), std::string::npos);
    // An unknown option ends the run with status 2.
    EXPECT_EQ(RunFoldersCommand({"--bogus"}, text, err, [&](const std::string& n) { return wine.env(n); }), 2);
}

}  // namespace
}  // namespace vx
