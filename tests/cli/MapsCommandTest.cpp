/*
 * Checks that the import action of RunMapsCommand finds a Zero Hour install in a fake Wine prefix.
 * It must convert the map preview in that install's MapsZH.big archive into a PNG under the given
 * home folder, and report counts per game. A second run shows that an existing picture is kept
 * rather than imported again. Malformed arguments end with status 2 and an error message.
 */
#include "cli/MapsCommand.h"

#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/FakeWinePrefix.h"
#include "support/MapArchives.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(MapsCommand, ImportsThePreviewsOfAGameInstalledInAWinePrefix) {
    test::FakeWinePrefix wine;
    const std::string key = "Software\\Wow6432Node\\Electronic Arts\\EA Games\\Command and Conquer Generals Zero Hour";
    wine.machineValue(key, "InstallPath", "C:\\Program Files\\EA Games\\Zero Hour");
    wine.machineValue(key, "UserDataLeafName", "Command and Conquer Generals Zero Hour Data");
    wine.userValue("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
                   "C:\\users\\tester\\Documents");
    wine.writeRegistry();
    // The archive holds one 4 by 4 TGA preview under the map's folder name.
    wine.driveFile("Program Files/EA Games/Zero Hour/MapsZH.big",
                   test::bigArchive({{"maps\\alpine assault\\alpine assault.tga", test::tga(4, 4, 9, 9, 9)}}));
    wine.driveFolder("users/tester/Documents/Command and Conquer Generals Zero Hour Data/Replays");
    test::TempDir home;
    auto env = [&](const std::string& n) { return wine.env(n); };

    std::ostringstream out, err;
    // --game may repeat and its code is case-insensitive; SUPCOM is reported with Pictures false.
    ASSERT_EQ(RunMapsCommand({"import", "--game", "zh", "--game", "SUPCOM", "--json", "--home", home.path().string()},
                             out, err, env),
              0)
        << err.str();
    std::istringstream lines(out.str());
    std::vector<nlohmann::json> games;
    for (std::string line; std::getline(lines, line);) games.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(games.size(), 2u);
    // One preview was imported, none were kept or failed, and there are no messages.
    EXPECT_EQ(games[0], nlohmann::json::parse(R"({"Game":"ZH","Pictures":true,"Found":true,"Imported":1,"Kept":0,
                                                 "Failed":0,"Messages":[]})"));
    EXPECT_EQ(games[1]["Pictures"], false);
    EXPECT_TRUE(fs::exists(home.path() / "maps" / "ZH" / "alpine assault.png"));

    std::ostringstream text;
    EXPECT_EQ(RunMapsCommand({"import", "--game", "ZH", "--home", home.path().string()}, text, err, env), 0);
    // The PNG from the first run already exists, so it is counted as kept.
    EXPECT_EQ(text.str(), "ZH: imported 0, kept 1, failed 0\n");

    struct Wrong {
        std::vector<std::string> args;
    };
    // A missing action, an unknown action, an unknown game, a stray argument and an unknown option
    // are each refused.
    for (const auto& wrong : {Wrong{{}}, Wrong{{"export"}}, Wrong{{"import", "--game", "XX"}},
                              Wrong{{"import", "stray"}}, Wrong{{"import", "--bogus"}}}) {
        std::ostringstream o, e;
        EXPECT_EQ(RunMapsCommand(wrong.args, o, e, env), 2);
        EXPECT_FALSE(e.str().empty());
    }
}

}  // namespace
}  // namespace vx
