// Update archives: what is extracted, what is refused, which setup runs.
#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/ZipWriter.h"
#include "updater/ArchiveInstaller.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

using test::SetupScript;
using test::ZipEntry;
using Entry = test::ZipEntry;

// Writes the archive at dir/file. Reusing a name replaces the old archive, since WriteZip
// truncates.
fs::path makeZip(const test::TempDir& dir, const std::string& file, const std::vector<ZipEntry>& entries) {
    const fs::path path = dir.path() / file;
    test::WriteZip(path, entries);
    return path;
}

// One call seen by the process runner: program, arguments and working folder.
struct SetupRun {
    std::string program;
    std::vector<std::string> args;
    fs::path folder;
};

// Each hostile archive must be refused whole, with a reason containing the expected words, leaving
// the target empty.
TEST(ArchiveInstaller, RefusesArchivesWhoseEntriesLeaveTheirFolder) {
    test::TempDir dir;
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        const char* why;
    };
    // In the last case a good entry comes first, so the archive must be checked in full before
    // anything is written.
    const std::vector<Case> cases = {
        {"parent", {{"../evil.sh", "x"}}, "leaves its folder"},
        {"deep parent", {{"a/b/../../../evil", "x"}}, "leaves its folder"},
        {"absolute", {{"/tmp/evil", "x"}}, "absolute path"},
        {"drive", {{"C:evil.exe", "x"}}, "names a drive"},
        {"backslash", {{"..\\evil.exe", "x"}}, "Windows path"},
        {"link", {{"setup", "/bin/sh", true}}, "is a link"},
        {"fine and then bad", {{"setup", "ok"}, {"sub/../../x", "x"}}, "leaves its folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path zip = makeZip(dir, "hostile.zip", c.entries);
        test::TempDir into;
        // An empty string means success; {} gives the default limits.
        const std::string why = ArchiveInstaller::extract(zip, into.path(), {});
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
        // Refused whole: nothing was written.
        EXPECT_TRUE(fs::is_empty(into.path()));
    }
    // The system temp folder, parent of each TempDir, is where a stray ../evil.sh would land.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "evil.sh"));

    // Limits on the number of entries and what they unpack to.
    const fs::path many = makeZip(dir, "many.zip", {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    test::TempDir into;
    // Limits of {2, 1000} allow two entries, so three are refused.
    EXPECT_NE(ArchiveInstaller::extract(many, into.path(), {2, 1000}).find("too many entries"), std::string::npos);
    const fs::path big = makeZip(dir, "big.zip", {{"a", std::string(5000, 'x')}});
    // Limits of {10, 4000}: an entry of 5000 bytes unpacks past 4000 and is refused.
    EXPECT_NE(ArchiveInstaller::extract(big, into.path(), {10, 4000}).find("more than the limit"), std::string::npos);
    EXPECT_NE(ArchiveInstaller::extract(dir.write("junk.zip", "not a zip"), into.path(), {}).find("not a zip"),
              std::string::npos);
}

TEST(ArchiveInstaller, RunsOnlyTheSetupItsArchiveDeliveredAndTellsAFailure) {
    test::TempDir dir;
    const fs::path program = dir.path() / "Program Folder";
    fs::create_directories(program);
    const fs::path log = dir.path() / "setup.log";
    std::vector<SetupRun> runs;
    // Records each call, then really runs it, so the setup scripts execute.
    const ArchiveInstaller installer(program, [&](const std::string& p, const std::vector<std::string>& args,
                                                  const fs::path& folder) {
        runs.push_back({p, args, folder});
        return platform::RunAndWait(p, args, folder);
    });

    // A native setup: run with the silent switch and the program folder.
    const fs::path good = makeZip(dir, "good.zip", {{"setup", SetupScript(log, 0)}, {"data/readme.txt", "hello"}});
    EXPECT_EQ(installer.install(good), "");
    ASSERT_EQ(runs.size(), 1u);
    // The folder switch ends in "/" after the program folder.
    EXPECT_EQ(runs[0].args, (std::vector<std::string>{"/S", "/D=" + program.string() + "/"}));
    const std::string written = test::readFile(log);
    // The script's first log line is its arguments, echoed by the script.
    EXPECT_EQ(written.substr(0, written.find('\n')), "/S /D=" + program.string() + "/");
    // The ls of its working folder lists data and setup, so the archive was unpacked there before
    // the run.
    EXPECT_NE(written.find("data\nsetup\n"), std::string::npos) << written;
    // Its private folder is gone afterwards.
    EXPECT_FALSE(fs::exists(runs[0].folder));

    // A setup that fails, and one that crashes.
    EXPECT_EQ(installer.install(makeZip(dir, "bad.zip", {{"setup", SetupScript(log, 3)}})),
              "setup failed with exit status 3");
    // A setup killed by SEGV is reported with signal 11.
    EXPECT_EQ(installer.install(makeZip(dir, "crash.zip", {{"setup", "#!/bin/sh\nkill -SEGV $$\n"}})),
              "setup crashed (signal 11)");

    // No setup inside: nothing runs, whatever another archive left behind.
    runs.clear();
    // runs was cleared just before, so an empty list proves this install started nothing.
    EXPECT_EQ(installer.install(makeZip(dir, "none.zip", {{"readme.txt", "no setup"}})), "the archive holds no setup");
    EXPECT_TRUE(runs.empty());

    // A Windows setup goes through wine, with the folder as Wine sees it.
    const ArchiveInstaller recording(program, [&](const std::string& p, const std::vector<std::string>& args,
                                                  const fs::path& folder) {
        runs.push_back({p, args, folder});
        platform::ProcessResult r;
        r.started = true;
        r.exitCode = 0;
        return r;
    });
    EXPECT_EQ(recording.install(makeZip(dir, "win.zip", {{"setup.exe", "MZ"}})), "");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, "wine");
    // The program is wine; its first argument is the setup.exe inside the private folder.
    EXPECT_EQ(runs[0].args[0], (runs[0].folder / "setup.exe").string());
    std::string wine = "/D=Z:" + program.string() + "/";
    // Turns every '/' except the first character into a backslash; "/D=Z:/tmp/a/" becomes
    // "/D=Z:\tmp\a\".
    for (char& c : wine) c = c == '/' && &c != &wine[0] ? '\\' : c;
    EXPECT_EQ(runs[0].args[2], wine);
}

}  // namespace
}  // namespace vx
