/*
 * Tests how replay file types are tied to the program: a table of classes is built from the
 * installed games and the double-click action, then written to or cleared from an in-memory
 * registry, or laid out as a freedesktop MIME package, desktop entries and mimeapps.list edits
 * under a throwaway home. The helpers build a catalogue with chosen games marked installed, join a
 * class's verb names and look a class up by extension. The desktop tests run against fake or real
 * system tools found through the PATH given in Places, and each step's effect is checked in the
 * files it leaves behind.
 */
#include "association/AssociationTable.h"
#include "association/DesktopIntegration.h"

#include <cstdlib>
#include <fstream>
#include <map>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using platform::RegistryRoot;

// Only InstallPath is set, so a game counts as installed here whenever that field is non-empty;
// every other game keeps the catalogue's defaults.
GameCatalogue catalogueWith(std::initializer_list<int> installed) {
    GameCatalogue games;
    for (int g : installed) games.at(g).InstallPath = "C:\\Games\\game.exe";
    return games;
}

// Joins the verb names in table order, e.g. "Open,Locate,AutoRename"; a class with no verbs gives
// "".
std::string verbsOf(const AssociationClass& c) {
    std::string out;
    for (const auto& v : c.verbs) out += (out.empty() ? "" : ",") + v.name;
    return out;
}

// Returns the first class with exactly this extension (case matters, ".rep" is not ".REP");
// throwing makes a missing class fail the test loudly instead of comparing against nothing.
const AssociationClass& classOf(const std::vector<AssociationClass>& t, const std::string& ext) {
    for (const auto& c : t) {
        if (c.extension == ext) return c;
    }
    throw std::runtime_error("no class " + ext);
}

// Each case names the installed games, the third AssociationInputs field (the double-click action)
// and the expected verb lists for some extensions; extensions a case does not list are not checked
// there.
TEST(AssociationTable, VerbsPerClass) {
    struct Case {
        const char* what;
        std::vector<int> installed;
        int defOp;
        std::map<std::string, std::string> verbs;
    };
    const Case cases[] = {
        {"nothing installed", {}, 1,
         {{".rep", "Locate,AutoRename"}, {".rec", "Locate,AutoRename"}, {".SupremeCommanderReplay", "Locate,AutoRename"}}},
        {"Zero Hour installed", {kZH}, 1, {{".rep", "Open,Locate,AutoRename"}, {".bfme2replay", "Locate,AutoRename"}}},
        // A shared extension gets Open from any of its games.
        {"BFME only", {kBFME}, 2, {{".rep", "Open,Locate,AutoRename"}}},
        {"RotWK for the bfme2replay class", {kROTWK}, 1, {{".bfme2replay", "Open,Locate,AutoRename"}}},
        {"double-click does nothing", {kZH, kROL}, 0, {{".rep", "Locate,AutoRename"}, {".rec", "Locate,AutoRename"}}},
        // Supreme Commander never opens (it has no install path rule anyway).
        {"SupCom", {kSUPCOM}, 1, {{".SupremeCommanderReplay", "Locate,AutoRename"}}},
    };
    // A fresh catalogue per case, so one case's installed games never leak into the next.
    for (const auto& c : cases) {
        GameCatalogue games;
        for (int g : c.installed) games.at(g).InstallPath = "C:\\x.exe";
        const auto table = BuildAssociationTable(games, {"/opt/v/vantrix", "/p/", c.defOp, true, false});
        for (const auto& [ext, verbs] : c.verbs) EXPECT_EQ(verbsOf(classOf(table, ext)), verbs) << c.what << " " << ext;
        // Whatever is installed and whichever action is chosen, the .CNC3Replay class is built but
        // never marked to be written.
        EXPECT_FALSE(classOf(table, ".CNC3Replay").written) << c.what;
    }
    // With Zero Hour installed, .rep gains Open and keeps its three games in table order; verbs[0]
    // is Open with /fast and verbs[2] is AutoRename with /minimized, while Locate is the bare
    // program path.
    const auto t = BuildAssociationTable(catalogueWith({kZH}), {"/opt/v/vantrix", "/p/", 1, true, true});
    const auto& rep = classOf(t, ".rep");
    EXPECT_EQ(rep.className, "VantrixAssociation(rep)");
    EXPECT_EQ(rep.mimeType, "application/x-vantrix-rep");
    EXPECT_EQ(rep.games, (std::vector<int>{kZH, kCCG, kBFME}));
    EXPECT_EQ(rep.verbs[0].command, "/opt/v/vantrix /fast");
    EXPECT_EQ(rep.verbs[2].command, "/opt/v/vantrix /minimized");
    // .rep defaults to Open, but .rec, with none of its games installed here, has no Open verb and
    // falls back to Locate.
    EXPECT_EQ(rep.defaultVerb(), "Open");
    EXPECT_EQ(classOf(t, ".rec").defaultVerb(), "Locate");
}

// The registry is in memory, so writes and reads stay inside this test; the empty value name ""
// reads a key's default value.
TEST(AssociationTable, RegistryLayoutWithoutStaleVerbs) {
    platform::MemoryRegistry reg;
    const AssociationInputs in{"/opt/v/vantrix", "/p/", 1, false, false};
    auto table = BuildAssociationTable(catalogueWith({kZH}), in);
    ASSERT_TRUE(WriteAssociationRegistry(reg, table, "/p/RepICO.ico"));
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\.rep", ""), "VantrixAssociation(rep)");
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)", ""), "Vantrix Files Association");
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell", ""), "Open");
    // Open and AutoRename go through DDE (ddeexec with a topic), while Locate is a plain command
    // line.
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell\\Open\\ddeexec", ""),
              "CopyRepAndLaunchGame(%1)");
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell\\Locate\\command", ""),
              "/opt/v/vantrix");
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell\\AutoRename\\ddeexec\\topic", ""),
              "OpenReplayTopic");
    EXPECT_FALSE(reg.keyExists(RegistryRoot::ClassesRoot, "\\.CNC3Replay"));
    // Right after a write, every class in the table, the unwritten CNC3 one included, must read
    // back as registered.
    for (const auto& c : table) EXPECT_TRUE(AssociationRegistered(reg, c, "/p/RepICO.ico")) << c.extension;

    // The double-click action becomes 0: the earlier Open goes.
    auto later = BuildAssociationTable(catalogueWith({kZH}), {"/opt/v/vantrix", "/p/", 0, false, false});
    // The new table no longer matches what was written, so it reads as unregistered until
    // rewritten.
    EXPECT_FALSE(AssociationRegistered(reg, classOf(later, ".rep"), "/p/RepICO.ico"));
    ASSERT_TRUE(WriteAssociationRegistry(reg, later, "/p/RepICO.ico"));
    // Rewriting deletes the stale Open key and the shell default value, instead of leaving them
    // beside the new verbs.
    EXPECT_FALSE(reg.keyExists(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell\\Open"));
    EXPECT_EQ(reg.readString(RegistryRoot::ClassesRoot, "\\VantrixAssociation(rep)\\shell", ""), std::nullopt);

    // Clearing takes every game's keys, C&C3's too.
    reg.writeString(RegistryRoot::ClassesRoot, "\\.CNC3Replay", "", "VantrixAssociation(CNC3Replay)");
    // An empty catalogue is passed, yet the planted CNC3 key and every other class key still go.
    ASSERT_TRUE(ClearAssociationRegistry(reg, GameCatalogue()));
    for (const char* key : {"\\.rep", "\\VantrixAssociation(rep)", "\\.CNC3Replay", "\\.rec"}) {
        EXPECT_FALSE(reg.keyExists(RegistryRoot::ClassesRoot, key)) << key;
    }
}

TEST(DesktopIntegration, ExecArgumentsAreQuotedByTheRules) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/vantrix", "/opt/vantrix"},
        {"/opt/my games/vantrix", "\"/opt/my games/vantrix\""},
        {"/x/100%", "/x/100%%"},
        {"a\"b$c`d\\e", "\"a\\\\\"b\\\\$c\\\\`d\\\\\\\\e\""},
        {";$(rm -rf ~)'", "\";\\\\$(rm -rf ~)'\""},
        {"", "\"\""},
    };
    // The empty argument becomes "" so it still counts as one argument.
    for (const auto& [in, out] : cases) EXPECT_EQ(DesktopExecArgument(in), out) << in;
}

// Third argument true sets our defaults, false clears them.
TEST(DesktopIntegration, MimeAppsKeepsForeignLines) {
    const auto table = BuildAssociationTable(catalogueWith({kZH}), {"/v", "/p/", 1, true, false});
    const std::string foreign =
        "[Default Applications]\ntext/plain=gedit.desktop;\napplication/x-vantrix-rep=old-vantrix-open.desktop;\n\n"
        "[Added Associations]\napplication/x-vantrix-rep=other.desktop;\n";
    // Setting replaces our type's old default, keeps text/plain, leaves [Added Associations]
    // untouched and adds a Locate default for .rec.
    const std::string set = DesktopIntegration::editMimeApps(foreign, table, true);
    EXPECT_NE(set.find("text/plain=gedit.desktop;\n"), std::string::npos);
    EXPECT_NE(set.find("application/x-vantrix-rep=vantrix-open.desktop;\n"), std::string::npos);
    EXPECT_EQ(set.find("old-vantrix-open"), std::string::npos);
    EXPECT_NE(set.find("[Added Associations]\napplication/x-vantrix-rep=other.desktop;\n"), std::string::npos);
    EXPECT_NE(set.find("application/x-vantrix-rec=vantrix-locate.desktop;\n"), std::string::npos);
    // Clearing strips only lines that point at our desktop files.
    const std::string cleared = DesktopIntegration::editMimeApps(set, table, false);
    EXPECT_EQ(cleared.find("vantrix-open.desktop"), std::string::npos);
    EXPECT_NE(cleared.find("text/plain=gedit.desktop;\n"), std::string::npos);
    // A default of the user's own for our type is not ours to take away.
    const std::string own = "[Default Applications]\napplication/x-vantrix-rep=my-viewer.desktop;\n"
                            "application/x-vantrix-rec=vantrix-locate.desktop;\n";
    // The rep line names the user's own viewer and stays; the rec line names vantrix-locate and is
    // dropped, leaving the section header.
    EXPECT_EQ(DesktopIntegration::editMimeApps(own, table, false),
              "[Default Applications]\napplication/x-vantrix-rep=my-viewer.desktop;\n");
    // Empty input gets the section header created before our lines.
    EXPECT_NE(DesktopIntegration::editMimeApps("", table, true).find("[Default Applications]\n"), std::string::npos);
}

// Install and remove under a home of the test's own, with fake desktop tools
// on PATH that record how they were called.
TEST(DesktopIntegration, InstallAndRemove) {
    // Each fake tool is a shell script that appends its own path and arguments to tools.log, so
    // the test can see which tools ran and on what.
    test::TempDir dir;
    const fs::path bin = dir.path() / "bin";
    const fs::path log = dir.path() / "tools.log";
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        dir.write(std::string("bin/") + tool, std::string("#!/bin/sh\necho \"$0 $*\" >> '") + log.string() + "'\n");
        // owner_all gives the scripts execute permission; without it the tools could not be run
        // from PATH.
        fs::permissions(bin / tool, fs::perms::owner_all);
    }
    // Places holds the data home, the config home, the PATH string used to find tools, and the
    // system data folders.
    DesktopIntegration::Places places{dir.path() / "data", dir.path() / "config", bin.string(), {dir.path() / "system"}};
    // A mimeapps.list that is a link stays a link.
    dir.write("dotfiles/mimeapps.list", "[Default Applications]\ntext/plain=gedit.desktop;\n");
    fs::create_directories(dir.path() / "config");
    // config/mimeapps.list is a link to the dotfiles copy, so edits must land in the target file.
    fs::create_symlink(dir.path() / "dotfiles/mimeapps.list", dir.path() / "config/mimeapps.list");
    // The programs, in a folder whose name needs quoting.
    const std::string games = (dir.path() / "my games").string();
    for (const char* program : {"vantrix", "hoverly-tip"}) {
        dir.write(std::string("my games/") + program, "#!/bin/sh\n");
        fs::permissions(dir.path() / "my games" / program, fs::perms::owner_all);
    }
    // The program paths contain "my games", so every Exec line has to quote them.
    const auto table = BuildAssociationTable(catalogueWith({kZH}), {games + "/vantrix", "/p/", 1, true, false});
    DesktopIntegration desktop(places, games + "/hoverly-tip");
    const auto out = desktop.install(table);
    // On failure the first reported problem is printed.
    EXPECT_TRUE(out.ok) << (out.problems.empty() ? "" : out.problems[0]);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "config/mimeapps.list"));
    EXPECT_NE(test::readFile(dir.path() / "dotfiles/mimeapps.list").find("application/x-vantrix-rep=vantrix-open.desktop;"),
              std::string::npos);
    for (const auto& c : table) EXPECT_TRUE(desktop.installed(table, c)) << c.extension;
    const std::string logged = test::readFile(log);
    // The log proves the MIME database was rebuilt on the user's data/mime folder, not a system
    // one.
    EXPECT_NE(logged.find("update-mime-database " + (dir.path() / "data/mime").string()), std::string::npos);

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(desktop.mimePackageFile().c_str()));
    std::map<std::string, std::string> comments;
    for (auto t : doc.child("mime-info").children("mime-type")) {
        comments[t.attribute("type").value()] = t.child_value("comment");
        EXPECT_STREQ(t.child("glob").attribute("case-sensitive").value(), "false");
        EXPECT_STREQ(t.child("generic-icon").attribute("name").value(), "video-x-generic");
    }
    // Five mime types are expected in the package, one per replay class.
    ASSERT_EQ(comments.size(), 5u);
    EXPECT_EQ(comments["application/x-vantrix-rep"],
              "Replay of Command and Conquer Generals Zero Hour, Command and Conquer Generals or Lord Of The Rings - "
              "The Battle for Middle-earth");
    EXPECT_EQ(comments["application/x-vantrix-supremecommanderreplay"], "Replay of Supreme Commander");
    const std::string open = test::readFile(desktop.desktopFile("Open"));
    // TryExec takes a plain path and Exec a quoted argument, so the same folder appears unquoted
    // on one line and quoted on the other.
    EXPECT_NE(open.find("TryExec=" + games + "/vantrix\n"), std::string::npos) << open;  // a path, not quoted
    EXPECT_NE(open.find("Exec=\"" + games + "/vantrix\" /fast --verb Open %f\n"), std::string::npos) << open;
    EXPECT_NE(open.find("Icon=vantrix\n"), std::string::npos);
    EXPECT_NE(open.find("NoDisplay=true\n"), std::string::npos);
    EXPECT_NE(open.find("MimeType=application/x-vantrix-rep;\n"), std::string::npos);
    // Validation runs only where desktop-file-validate is on the system; elsewhere this part is
    // skipped without failing.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        std::vector<fs::path> entries = {desktop.desktopFile("Open"), desktop.desktopFile("Locate"),
                                         desktop.desktopFile("AutoRename"), desktop.postActionFiles()[0]};
        for (const fs::path& entry : entries) {
            const std::string cmd = "desktop-file-validate '" + entry.string() + "'";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << entry;
        }
    }
    EXPECT_NE(test::readFile(desktop.postActionFiles()[0]).find("\nName=Post replay\n"), std::string::npos);
    EXPECT_NE(test::readFile(desktop.thumbnailerFile()).find("Exec=\"" + games + "/hoverly-tip\" --thumbnail %s %i %o"),
              std::string::npos);
    EXPECT_NE(test::readFile(desktop.postActionFiles()[1]).find("exec '" + games + "/hoverly-tip' --post \"$1\""),
              std::string::npos);

    // Entries whose program is gone (a removed package) are found; the others are not.
    EXPECT_TRUE(desktop.staleFiles().empty());
    // Moving hoverly-tip away leaves the thumbnailer and post-action entries pointing at nothing,
    // so exactly those are reported stale.
    fs::rename(dir.path() / "my games" / "hoverly-tip", dir.path() / "hoverly-tip moved");
    std::vector<fs::path> stale = desktop.staleFiles();
    std::sort(stale.begin(), stale.end());
    std::vector<fs::path> tipFiles = desktop.postActionFiles();
    tipFiles.push_back(desktop.thumbnailerFile());
    std::sort(tipFiles.begin(), tipFiles.end());
    EXPECT_EQ(stale, tipFiles);
    fs::remove(dir.path() / "my games" / "vantrix");
    EXPECT_EQ(desktop.staleFiles().size(), tipFiles.size() + 3);  // and the Open, Locate and AutoRename entries
    // Both programs are put back so that remove below works on a complete install.
    fs::rename(dir.path() / "hoverly-tip moved", dir.path() / "my games" / "hoverly-tip");
    dir.write("my games/vantrix", "#!/bin/sh\n");

    // Remove deletes the package, the entries and the thumbnailer, and puts the linked
    // mimeapps.list back to its original text.
    const auto removed = desktop.remove(table);
    EXPECT_TRUE(removed.ok);
    EXPECT_FALSE(fs::exists(desktop.mimePackageFile()));
    EXPECT_FALSE(fs::exists(desktop.desktopFile("Locate")));
    EXPECT_FALSE(fs::exists(desktop.thumbnailerFile()));
    EXPECT_EQ(test::readFile(dir.path() / "dotfiles/mimeapps.list"), "[Default Applications]\ntext/plain=gedit.desktop;\n");

    // Without the tool the step fails and says so.
    DesktopIntegration noTools({dir.path() / "data2", dir.path() / "config2", (dir.path() / "none").string(), {}}, "");
    // The PATH is a folder that does not exist, so update-mime-database cannot be found; install
    // reports failure and the last problem names that tool.
    const auto failed = noTools.install(table);
    EXPECT_FALSE(failed.ok);
    EXPECT_NE(failed.problems.back().find("update-mime-database"), std::string::npos);
}

// The real shared-mime-info database takes the package: both spellings of a
// Zero Hour replay are ours.
TEST(DesktopIntegration, RealMimeDatabaseMapsBothCases) {
    // Skipped, not failed, where shared-mime-info's tool is absent.
    if (std::system("command -v update-mime-database >/dev/null 2>&1") != 0) GTEST_SKIP();
    test::TempDir dir;
    // PATH is the system's own, so the real update-mime-database runs here.
    DesktopIntegration::Places places{dir.path() / "data", dir.path() / "config", "/usr/bin:/bin", {dir.path() / "sys"}};
    const auto table = BuildAssociationTable(GameCatalogue(), {"/opt/v/vantrix", "/p/", 1, true, false});
    ASSERT_TRUE(DesktopIntegration(places, "").install(table).ok);
    // The package's system-wide types are the same as a user's.
    EXPECT_EQ(test::readFile(fs::path(VX_SOURCE_DIR) / "packaging/vantrix.xml"),
              DesktopIntegration(places, "").mimePackage(table));
    // globs2 is written by the real tool from our package, so this checks the package through the
    // tool's own reading of it.
    const std::string globs = test::readFile(dir.path() / "data/mime/globs2");
    // A case-blind glob: no ":cs" flag, so X.REP and x.rep both match it.
    EXPECT_NE(globs.find("application/x-vantrix-rep:*.rep\n"), std::string::npos) << globs;
    // Nothing is installed in the empty catalogue, so the default action set for .rep is Locate.
    EXPECT_NE(test::readFile(dir.path() / "config/mimeapps.list").find("application/x-vantrix-rep=vantrix-locate.desktop;"),
              std::string::npos);
}

}  // namespace
}  // namespace vx
