/*
 * Runs the database subcommand through its verbs (add, dump, lookup, import, optimise, scan,
 * webimport, share and whois) against a temporary program folder. The db helper puts "--home
 * <folder>" right after the verb, so every call in a test shares one folder. It gives the command
 * an environment lookup that finds nothing. One test forks several writers and takes the writer
 * lock itself. This checks that writers of one folder take turns and that a command-line writer is
 * refused while the program holds the lock.
 */
#include "cli/DatabaseCommand.h"

#include <chrono>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "databases/DatabaseWriterLock.h"
#include "support/CheaterPageBuilder.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

struct DbRun {
    int status;
    std::string out;
    std::string err;
};

class DatabaseCommandTest : public ::testing::Test {
protected:
    test::TempDir home;

    DbRun db(std::vector<std::string> args) {
        // Inserting after the first element keeps the verb first; it needs args to hold at least
        // the verb, which every call here does.
        args.insert(args.begin() + 1, {"--home", home.path().string()});
        std::ostringstream out, err;
        const int status = RunDatabaseCommand(args, out, err, [](const std::string&) { return std::nullopt; });
        return {status, out.str(), err.str()};
    }
};

TEST_F(DatabaseCommandTest, AddDumpAndLookUp) {
    // add prints 1 when it stores the name and 0 when it does not. A second name for the same UID
    // is stored as an alias.
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "UID", "--uid", "0A1B2C3D", "--name", "Alpha"}).out, "1\n");
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "UID", "--uid", "0A1B2C3D", "--name", "Alf"}).out, "1\n");
    // ALPHA under a different UID is refused, so names are compared without case across UIDs.
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "UID", "--uid", "0A1B9999", "--name", "ALPHA"}).out, "0\n");
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "SPEC", "--uid", "0A1B2C3D", "--name", "Alpha",
                  "--desc", "smurf"}).out, "1\n");
    // Dump prints one tab-separated line per name; the alias line shows a single space where the
    // UID would be, and SPEC lines add the description.
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "UID"}).out, "0A1B2C3D\tAlpha\n \tAlf\n");
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "SPEC"}).out, "0A1B2C3D\tAlpha\tsmurf\n");
    const DbRun lookup = db({"lookup", "--game", "ZH", "0a1b2c3d"});
    ASSERT_EQ(lookup.status, 0) << lookup.err;
    const auto j = nlohmann::json::parse(lookup.out);
    // Lookup ignores case in the UID and gives each list its names joined by CRLF and closed by an
    // "@@" line. A list with no match gives an empty string.
    EXPECT_EQ(j["UID"], "Alpha\r\nAlf\r\n@@\r\n");
    EXPECT_EQ(j["MH"], "");
    EXPECT_EQ(j["SPEC"], "Alpha\r\n@@\r\n");
    // Writing a database also leaves a backup copy beside it.
    EXPECT_TRUE(std::filesystem::exists(home.path() / "Databases/ZH/UID_backup.xml"));
}

TEST_F(DatabaseCommandTest, ImportScanAndOptimise) {
    home.write("mh.txt", "Cheater\t0A000001\nAgain\n");
    // Two lines in the maphacker text file give two added entries.
    EXPECT_EQ(db({"import", "--game", "CCG", (home.path() / "mh.txt").string()}).out, "2\n");
    // The import goes through the add rule: "a" is already known on this network.
    home.write("uid.xml", "<UID><ID1>0A1B0001<Plr1>A</Plr1></ID1><ID2>0A1B0002<Plr1>B</Plr1><Plr2>a</Plr2></ID2></UID>");
    // A and B are added, giving 2; B's alias "a" is dropped because A is already known.
    EXPECT_EQ(db({"import", "--game", "CCG", (home.path() / "uid.xml").string()}).out, "2\n");
    // A database written elsewhere can hold such duplicates; the optimiser removes them.
    home.write("Databases/CCG/UID.xml",
               "<UID><ID1>0A1B0001<Plr1>A</Plr1></ID1><ID2>0A1B0002<Plr1>B</Plr1><Plr2>a</Plr2></ID2></UID>");
    // The same file written straight to disk keeps the duplicate, and optimise removes that one
    // alias.
    EXPECT_EQ(db({"optimise"}).out, "Removed 1 aliases\n");
    EXPECT_EQ(db({"dump", "--game", "CCG", "--type", "UID"}).out, "0A1B0001\tA\n0A1B0002\tB\n");
    // A replay built with zeroHour(false) is filed under the CCG databases by scan.
    home.write("replays/x.rep", test::SageReplayBuilder(test::SageMagic::Generals).zeroHour(false).build());
    EXPECT_EQ(db({"scan", (home.path() / "replays").string()}).out, "Done (processed 2 files)\n");
    EXPECT_NE(db({"dump", "--game", "CCG", "--type", "UID"}).out.find("Alpha"), std::string::npos);
}

// Writers of one program folder take turns: two at once keep both rows, and
// one that finds the program holding the folder refuses (saying so) and adds
// nothing.
TEST_F(DatabaseCommandTest, WritersTakeTurnsAndRefuseWhileTheProgramHoldsTheFolder) {
    constexpr int kWriters = 6;
    std::vector<pid_t> children;
    for (int i = 0; i < kWriters; ++i) {
        // Each writer runs in a child process so the locking between processes is really
        // exercised.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            char uid[9];
            // Each child gets its own UID, 0A000001 to 0A000006 from i + 1.
            std::snprintf(uid, sizeof uid, "0A0000%02X", i + 1);
            // _exit skips the test framework's exit handlers in the child; status 0 only if the
            // add printed 1.
            const DbRun r = db({"add", "--game", "ZH", "--type", "UID", "--uid", uid, "--name", "P" + std::to_string(i)});
            ::_exit(r.status == 0 && r.out == "1\n" ? 0 : 1);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string dump = db({"dump", "--game", "ZH", "--type", "UID"}).out;
    // Every child's row is present, so no writer overwrote another's.
    for (int i = 0; i < kWriters; ++i) EXPECT_NE(dump.find("\tP" + std::to_string(i) + "\n"), std::string::npos) << dump;

    // A wait of 0 means the program-kind lock is taken at once or not at all.
    DatabaseWriterLock::Outcome program = DatabaseWriterLock::take(home.path(), DatabaseWriterLock::Writer::Program, 0);
    ASSERT_TRUE(program.lock);
    const DbRun refused = db({"add", "--game", "ZH", "--type", "UID", "--uid", "0B000001", "--name", "Late"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    // The refusal says why on the error stream and names the folder, and prints nothing on the
    // output stream.
    EXPECT_NE(refused.err.find("Vantrix is running with this program folder: " + home.path().string()), std::string::npos)
        << refused.err;
    // Readers still read.
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "UID"}).out, dump);
    // Releasing the lock lets the very same add go through.
    program.lock.reset();
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "UID", "--uid", "0B000001", "--name", "Late"}).out, "1\n");
}

TEST(DatabaseWriterLock, ACommandLineWriterWaitsABoundedTimeForAnother) {
    test::TempDir home;
    DatabaseWriterLock::Outcome first = DatabaseWriterLock::take(home.path(), DatabaseWriterLock::Writer::CommandLine, 0);
    ASSERT_TRUE(first.lock);
    const auto start = std::chrono::steady_clock::now();
    DatabaseWriterLock::Outcome second =
        DatabaseWriterLock::take(home.path(), DatabaseWriterLock::Writer::CommandLine, 300);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.heldByCommandLine);
    EXPECT_NE(second.message.find("Another program is writing the player databases"), std::string::npos);
    first.lock.reset();
    // Once the first lock is released, a take with no wait succeeds.
    EXPECT_TRUE(DatabaseWriterLock::take(home.path(), DatabaseWriterLock::Writer::CommandLine, 0).lock);
}

TEST_F(DatabaseCommandTest, Errors) {
    // Unknown game codes, a game without these databases, an unknown list type, a missing UID or
    // name, a missing import file and a non-numeric --max all give status 2.
    EXPECT_EQ(db({"add", "--game", "NOPE", "--type", "UID", "--uid", "1", "--name", "x"}).status, 2);
    EXPECT_EQ(db({"add", "--game", "CoH", "--type", "UID", "--uid", "1", "--name", "x"}).status, 2);
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "XX", "--uid", "1", "--name", "x"}).status, 2);
    EXPECT_EQ(db({"add", "--game", "ZH", "--type", "UID"}).status, 2);
    EXPECT_EQ(db({"import", "--game", "ZH", (home.path() / "none.xml").string()}).status, 2);
    home.write("odd.xml", "<PLAYERS/>");
    // A readable XML file whose root names no known database type is a failure (1) with its own
    // message, not a usage error.
    const DbRun odd = db({"import", "--game", "ZH", (home.path() / "odd.xml").string()});
    EXPECT_EQ(odd.status, 1);
    EXPECT_NE(odd.err.find("Unable to determine database type. Skipping..."), std::string::npos);
    EXPECT_EQ(db({"frobnicate"}).status, 2);
    EXPECT_EQ(db({"lookup", "--game", "ZH", "--max", "x", "0A"}).status, 2);
}

TEST_F(DatabaseCommandTest, WebImportFilesTheCheaterPage) {
    // The first post holds the convicted maphackers and goes to MH. The second holds mismatchers
    // and goes to SPEC with the description Mismatcher.
    home.write("page.html", test::CheaterPageBuilder()
                                .zeroHourPost("1617660", "<b>Convicted Maphackers</b><br /><ul><li>Alpha - 0A000001</li></ul>")
                                .zeroHourPost("1617662", "<b>Mismatchers list</b><br /><ul><li>Delta - 0B000001</li></ul>")
                                .build());
    const std::string page = (home.path() / "page.html").string();

    // A dry run reports what it would file and leaves the databases alone.
    const DbRun dry = db({"webimport", "--game", "ZH", "--json", "--dry-run", page});
    ASSERT_EQ(dry.status, 0) << dry.err;
    const auto j = nlohmann::json::parse(dry.out);
    EXPECT_EQ(j["Game"], "ZH");
    EXPECT_EQ(j["Added"], 2);
    ASSERT_EQ(j["Entries"].size(), 2u);
    EXPECT_EQ(j["Entries"][0]["List"], "MH");
    EXPECT_EQ(j["Entries"][1]["List"], "SPEC");
    EXPECT_EQ(j["Entries"][1]["Description"], "Mismatcher");
    EXPECT_TRUE(j["Error"].is_null());
    // The dry run filed nothing.
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "MH"}).out, "");

    EXPECT_EQ(db({"webimport", "--game", "ZH", page}).out, "2 new players (highlighted)\n");
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "MH"}).out, "0A000001\tAlpha\n");
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "SPEC"}).out, "0B000001\tDelta\tMismatcher\n");
    // The same page again adds nobody.
    EXPECT_EQ(db({"webimport", "--game", "ZH", page}).out, "0 new players (highlighted)\n");

    // A post cut off before its end is refused with the page's own message.
    home.write("cut.html", test::CheaterPageBuilder().zeroHourPost("1617660", "<ul><li>X - 0A000009</li></ul>", false).build());
    const DbRun cut = db({"webimport", "--game", "ZH", (home.path() / "cut.html").string()});
    EXPECT_EQ(cut.status, 1);
    EXPECT_FALSE(cut.err.empty());

    EXPECT_EQ(db({"webimport", "--game", "CoH", page}).status, 2);
    EXPECT_EQ(db({"webimport", "--game", "ZH", (home.path() / "none.html").string()}).status, 2);
    EXPECT_EQ(db({"webimport", "--game", "ZH"}).status, 2);
}

TEST_F(DatabaseCommandTest, ShareAndWhois) {
    const std::string zip = (home.path() / "zh.zip").string();
    // Exporting before any UID database exists fails, names the missing file and creates no
    // archive.
    const DbRun missing = db({"share", "export", "--game", "ZH", zip});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "File " + (home.path() / "Databases/ZH/UID.xml").string() + " was not found\n");
    EXPECT_FALSE(std::filesystem::exists(zip));

    db({"add", "--game", "ZH", "--type", "UID", "--uid", "0A1B2C3D", "--name", "Alpha"});
    const DbRun packed = db({"share", "export", "--game", "ZH", zip});
    ASSERT_EQ(packed.status, 0) << packed.err;
    // The success message gives the path relative and with backslashes, not the real folder path.
    EXPECT_EQ(packed.out, "File .\\Databases\\ZH\\UID.xml successfully zipped.\n");
    // Without --game the auto-save engine's game is meant: Generals here,
    // whose database the archive does not hold.
    home.write("Options.ini", "[Form4]\nCurGame=1\n");
    const DbRun wrongGame = db({"share", "import", zip});
    EXPECT_EQ(wrongGame.status, 1);
    EXPECT_NE(wrongGame.err.find("holds no Databases/CCG/UID.xml"), std::string::npos) << wrongGame.err;
    std::filesystem::remove_all(home.path() / "Databases");
    // With the databases gone, importing the archive adds its one entry back.
    const DbRun merged = db({"share", "import", "--game", "ZH", zip});
    ASSERT_EQ(merged.status, 0) << merged.err;
    EXPECT_EQ(merged.out, "1\n");
    EXPECT_EQ(db({"dump", "--game", "ZH", "--type", "UID"}).out, "0A1B2C3D\tAlpha\n");
    // A file that is not a real archive fails with 1; a missing file or an unknown share verb
    // gives usage status 2.
    home.write("bad.zip", "PK no archive");
    EXPECT_EQ(db({"share", "import", "--game", "ZH", (home.path() / "bad.zip").string()}).status, 1);
    EXPECT_EQ(db({"share", "import", "--game", "ZH", (home.path() / "none.zip").string()}).status, 2);
    EXPECT_EQ(db({"share", "send", zip}).status, 2);

    // Whois: the configured service, the honest failure without one, the
    // custom answer's validation.
    const DbRun noHost = db({"whois", "--game", "ZH", "0A1B2C3D"});
    EXPECT_EQ(noHost.status, 1);
    // With no service configured the URL is only its path. The UID becomes a dotted address, one
    // decimal part per hex pair: 0A, 1B, 2C, 3D give 10.27.44.61.
    EXPECT_EQ(noHost.err, "Cannot open URL /cgi-bin/whois.cgi?query=10.27.44.61\n");
    home.write("Options.ini", "[Web]\nWhois=https://whois.example\n");
    // A six-digit UID lacks its first pair, which becomes 0: 1B2C3D gives 0.27.44.61.
    EXPECT_EQ(db({"whois", "--game", "ZH", "1B2C3D"}).out, "https://whois.example/cgi-bin/whois.cgi?query=0.27.44.61\n");
    // A dotted address is sent as given, and no --game is needed for it.
    EXPECT_EQ(db({"whois", "192.168.100.100"}).out, "https://whois.example/cgi-bin/whois.cgi?query=192.168.100.100\n");
    // A UID with a non-hex digit is refused with status 1.
    const DbRun invalid = db({"whois", "12G4"});
    EXPECT_EQ(invalid.status, 1);
    EXPECT_EQ(invalid.err, "Invalid UID!!! Try again ?\n");
}

}  // namespace
}  // namespace vx
