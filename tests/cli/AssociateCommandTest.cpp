/*
 * Runs the associate subcommand (register, status and clear) inside a temporary directory that
 * holds the home, data, config, system and wine folders. The fixture writes small executable shell
 * scripts for the MIME database tool and for the program's two executables. It points every
 * environment variable the command reads at folders in that directory. The command gets a lookup
 * over that map instead of the real environment. Each test calls associate and checks the exit
 * status, the printed lines and the files left behind: 0 means done or registered, 1 failed or not
 * registered, 2 a usage error.
 */
#include "cli/AssociateCommand.h"

#include <map>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// What one run of the command printed to each stream and the status it returned.
struct CliRun {
    int status;
    std::string out, err;
};

class AssociateCommandTest : public ::testing::Test {
protected:
    AssociateCommandTest() {
        // Each script just exits 0. The owner_all permissions make it executable, so checks that a
        // program exists and can be run pass for these paths.
        for (const char* tool : {"bin/update-mime-database", "opt/v/vantrix", "opt/v/hoverly-tip"}) {
            dir.write(tool, "#!/bin/sh\nexit 0\n");
            fs::permissions(dir.path() / tool, fs::perms::owner_all);
        }
        // PATH holds only the temporary bin folder, so update-mime-database is found there and
        // nowhere else; tests swap PATH to a missing folder to hide it.
        env = {{"HOME", (dir.path() / "home").string()},
               {"XDG_DATA_HOME", (dir.path() / "data").string()},
               {"XDG_CONFIG_HOME", (dir.path() / "config").string()},
               {"XDG_DATA_DIRS", (dir.path() / "system").string()},
               {"WINEPREFIX", (dir.path() / "wine").string()},
               {"PATH", (dir.path() / "bin").string()}};
        // The program path every run passes; a test may point it elsewhere before calling
        // associate.
        program = (dir.path() / "opt/v/vantrix").string();
    }
    CliRun associate(std::vector<std::string> args) {
        // The folder and program options go after the caller's verb and options, so every run
        // names the same program folder whatever the test passes.
        args.insert(args.end(), {"--home", (dir.path() / "program").string(), "--program", program});
        std::ostringstream out, err;
        // The lambda captures this and reads env on each call, so a test that edits env between
        // runs changes what the next run sees; names not in the map come back empty.
        const int status = RunAssociateCommand(args, out, err, [this](const std::string& n) -> std::optional<std::string> {
            const auto it = env.find(n);
            return it == env.end() ? std::nullopt : std::optional<std::string>(it->second);
        });
        return {status, out.str(), err.str()};
    }
    test::TempDir dir;
    std::map<std::string, std::string> env;
    std::string program;
};

TEST_F(AssociateCommandTest, RegisterStatusAndClear) {
    // Before anything is registered, status reports not registered with exit status 1.
    EXPECT_EQ(associate({"status"}).status, 1);
    const CliRun reg = associate({"register"});
    EXPECT_EQ(reg.status, 0) << reg.err;
    // One line per replay extension: extension, MIME type, verbs offered and the verb a
    // double-click runs, then a closing Done.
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
    // With no Options.ini before, register writes the defaults: empty command line parameters and
    // DefOp=1.
    EXPECT_NE(options.find("DefOp=1\n"), std::string::npos) << options;
    const CliRun status = associate({"status"});
    EXPECT_EQ(status.status, 0);
    EXPECT_EQ(status.out.substr(0, 16), ".rep registered\n");
    const CliRun json = associate({"status", "--json"});
    // With --json each type is one JSON object on its own line; only the first, the .rep entry, is
    // parsed here.
    const auto j = nlohmann::json::parse(json.out.substr(0, json.out.find('\n')));
    EXPECT_EQ(j["Class"], "VantrixAssociation(rep)");
    EXPECT_EQ(j["Games"], nlohmann::json::array({"ZH", "CCG", "BFME"}));
    EXPECT_EQ(j["Commands"]["Locate"], program);
    EXPECT_EQ(j["Registered"], true);
    // The double-click action changes: what is there is no longer what register writes.
    test::TempDir::writeTo(dir.path() / "program/Options.ini", "[Form5]\nDefOp=0\nStartMinimizedInAutorename=1\n");
    EXPECT_EQ(associate({"status"}).status, 1);
    EXPECT_EQ(associate({"clear"}).status, 0);
    // Clear deletes the user-level MIME package file that register wrote.
    EXPECT_FALSE(fs::exists(dir.path() / "data/mime/packages/vantrix-replays.xml"));
    EXPECT_EQ(associate({"status"}).status, 1);
}

// Entries name only programs that are there: a missing one is refused
// whole, and one that goes away makes the association not registered.
TEST_F(AssociateCommandTest, OnlyProgramsThatExistAreWritten) {
    // A folder that was never created, so the program cannot be found.
    program = (dir.path() / "opt/gone/vantrix").string();
    const CliRun refused = associate({"register"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("the program " + program + " is missing or cannot be run"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "Failed\n");
    // A refused register leaves no trace: no desktop entries, no mimeapps.list and not even
    // Options.ini.
    EXPECT_FALSE(fs::exists(dir.path() / "data/applications"));
    EXPECT_FALSE(fs::exists(dir.path() / "config/mimeapps.list"));
    EXPECT_FALSE(fs::exists(dir.path() / "program/Options.ini"));

    program = (dir.path() / "opt/v/vantrix").string();
    ASSERT_EQ(associate({"register"}).status, 0);
    // The program folder was given: every entry passes it on, and names real programs.
    const std::string locate = test::readFile(dir.path() / "data/applications/vantrix-locate.desktop");
    EXPECT_NE(locate.find("TryExec=" + program + "\n"), std::string::npos) << locate;
    // The launcher passes the program folder and the verb to the program, with %f as the file that
    // was opened.
    EXPECT_NE(locate.find("Exec=" + program + " --home " + (dir.path() / "program").string() + " --verb Locate %f\n"),
              std::string::npos)
        << locate;
    // The thumbnailer runs the tip program that sits beside the main program, and also passes the
    // program folder.
    EXPECT_NE(test::readFile(dir.path() / "data/thumbnailers/vantrix-replay.thumbnailer")
                  .find((dir.path() / "opt/v/hoverly-tip").string() + " --home "),
              std::string::npos);
    EXPECT_EQ(associate({"status"}).status, 0);
    // Deleting the program after a good register is enough to make status fail and print
    // not-registered.
    fs::remove(dir.path() / "opt/v/vantrix");
    const CliRun gone = associate({"status"});
    EXPECT_EQ(gone.status, 1);
    EXPECT_NE(gone.out.find(".rep not-registered"), std::string::npos);
}

// Clearing takes out only the lines that name our entries: a default the
// user chose for our types stays.
TEST_F(AssociateCommandTest, ClearKeepsTheUsersOwnDefault) {
    ASSERT_EQ(associate({"register"}).status, 0);
    std::string apps = test::readFile(dir.path() / "config/mimeapps.list");
    // A default for one of these MIME types that points at a launcher this command never wrote.
    apps += "application/x-vantrix-rec=my-player.desktop;\n";
    test::TempDir::writeTo(dir.path() / "config/mimeapps.list", apps);
    ASSERT_EQ(associate({"clear"}).status, 0);
    const std::string after = test::readFile(dir.path() / "config/mimeapps.list");
    EXPECT_NE(after.find("application/x-vantrix-rec=my-player.desktop;\n"), std::string::npos) << after;
    // Lines naming the command's own launcher are gone, while the user's own line kept above
    // stays.
    EXPECT_EQ(after.find("vantrix-locate.desktop"), std::string::npos) << after;
}

// With the package's types and launcher installed system-wide, a user's
// registration writes only the defaults and the verb entries.
TEST_F(AssociateCommandTest, TheSystemsOwnTypesAreNotCopied) {
    dir.write("system/mime/packages/vantrix.xml", "<mime-info/>");
    dir.write("system/applications/vantrix.desktop", "[Desktop Entry]\n");
    // Nothing of the user's MIME database to rebuild: its tool is not needed.
    env["PATH"] = (dir.path() / "nothing").string();
    const CliRun plain = associate({"register"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_FALSE(fs::exists(dir.path() / "data/mime"));
    env["PATH"] = (dir.path() / "bin").string();
    // A user-level package file left from earlier registration.
    dir.write("data/mime/packages/vantrix-replays.xml", "<mime-info/>");  // from before the package
    ASSERT_EQ(associate({"register"}).status, 0);
    // When the system already provides the types, register deletes the user's own package copy,
    // and it writes no user thumbnailer either.
    EXPECT_FALSE(fs::exists(dir.path() / "data/mime/packages/vantrix-replays.xml"));
    EXPECT_FALSE(fs::exists(dir.path() / "data/thumbnailers/vantrix-replay.thumbnailer"));
    EXPECT_TRUE(fs::exists(dir.path() / "data/applications/vantrix-locate.desktop"));
    EXPECT_NE(test::readFile(dir.path() / "config/mimeapps.list").find("application/x-vantrix-rep="), std::string::npos);
    EXPECT_EQ(associate({"status"}).status, 0);
}

TEST_F(AssociateCommandTest, FailuresAndUsage) {
    // Without the MIME tool on PATH, register fails, names the tool on the error stream and does
    // not mark the folder as associated.
    env["PATH"] = (dir.path() / "nothing").string();
    const CliRun r = associate({"register"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("update-mime-database"), std::string::npos);
    EXPECT_NE(r.out.find("Failed"), std::string::npos);
    EXPECT_EQ(test::readFile(dir.path() / "program/Options.ini").find("AssociatedWithRepFiles=1"), std::string::npos);
    // Exit status 2 is for usage errors: no verb, an unknown verb, or an unknown option after a
    // known verb.
    EXPECT_EQ(associate({}).status, 2);
    EXPECT_EQ(associate({"frobnicate"}).status, 2);
    EXPECT_EQ(associate({"register", "--bogus"}).status, 2);
}

}  // namespace
}  // namespace vx
