#include "cli/AssociateCommand.h"

#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int status;
    std::string out, err;
};

class AssociateCommandTest : public ::testing::Test {
protected:
    AssociateCommandTest() {
        dir.write("bin/update-mime-database", "#!/bin/sh\nexit 0\n");
        fs::permissions(dir.path() / "bin/update-mime-database", fs::perms::owner_all);
        env = {{"HOME", (dir.path() / "home").string()},
               {"XDG_DATA_HOME", (dir.path() / "data").string()},
               {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
               {"WINEPREFIX", (dir.path() / "wine").string()},
               {"PATH", (dir.path() / "bin").string()}};
    }
    CliRun associate(std::vector<std::string> args) {
        args.insert(args.end(), {"--home", (dir.path() / "program").string(), "--program", "/opt/v/vantrix"});
        std::ostringstream out, err;
        const int status = RunAssociateCommand(args, out, err, [this](const std::string& n) -> std::optional<std::string> {
            const auto it = env.find(n);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        return {status, out.str(), err.str()};
    }
    test::TempDir dir;
    std::map<std::string, std::string> env;
};

TEST_F(AssociateCommandTest, RegisterStatusAndClear) {
    EXPECT_EQ(associate({"status"}).status, 1);
    const CliRun reg = associate({"register"});
    EXPECT_EQ(reg.status, 0) << reg.err;
    EXPECT_EQ(reg.out,
              ".rep application/x-vantrix-rep Locate,AutoRename default=Locate\n"
              ".bfme2replay application/x-vantrix-bfme2replay Locate,AutoRename default=Locate\n"
              ".rec application/x-vantrix-rec Locate,AutoRename default=Locate\n"
              ".SupremeCommanderReplay application/x-vantrix-supremecommanderreplay Locate,AutoRename default=Locate\n"
              "Done\n");
    // Like the Options window, every writer stores the double-click choices
    // in force, their defaults when the folder has none.
    const std::string options = test::readFile(dir.path() / "program/Options.ini");
    EXPECT_NE(options.find("AssociatedWithRepFiles=1"), std::string::npos);
    EXPECT_NE(options.find("CmdLineParams=\n"), std::string::npos) << options;
    EXPECT_NE(options.find("DefOp=1\n"), std::string::npos) << options;
    const CliRun status = associate({"status"});
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(status.out.substr(0, 16), ".rep registered\n");
    const CliRun json = associate({"status", "--json"});
    const auto j = nlohmann::json::parse(json.out.substr(0, json.out.find('\n')));
    EXPECT_EQ(j["Class"], "VantrixAssociation(rep)");
    EXPECT_EQ(j["Games"], nlohmann::json::array({"ZH", "CCG", "BFME"}));
    EXPECT_EQ(j["Commands"]["Locate"], "/opt/v/vantrix");
    EXPECT_EQ(j["Registered"], true);
    // The double-click action changes: what is there is no longer what register writes.
    test::TempDir::writeTo(dir.path() / "program/Options.ini", "[Form5]\nDefOp=0\nStartMinimizedInAutorename=1\n");
    EXPECT_EQ(associate({"status"}).status, 1);
    EXPECT_EQ(associate({"clear"}).status, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "data/mime/packages/vantrix-replays.xml"));
    EXPECT_EQ(associate({"status"}).status, 1);
}

TEST_F(AssociateCommandTest, FailuresAndUsage) {
    env["PATH"] = (dir.path() / "nothing").string();
    const CliRun r = associate({"register"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("update-mime-database"), std::string::npos);
    EXPECT_NE(r.out.find("Failed"), std::string::npos);
    EXPECT_EQ(test::readFile(dir.path() / "program/Options.ini").find("AssociatedWithRepFiles=1"), std::string::npos);
    EXPECT_EQ(associate({}).status, 2);
    EXPECT_EQ(associate({"frobnicate"}).status, 2);
    EXPECT_EQ(associate({"register", "--bogus"}).status, 2);
}

}  // namespace
}  // namespace vx
