// "vantrix-cli plugins" and "vantrix-cli watch --plugins" with the test plug-in.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/PluginsCommand.h"
#include "cli/WatchCommand.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Environment lookup handed to both commands. It answers every name with nothing, so a run depends
// only on its arguments and on the temporary home folder.
std::optional<std::string> noEnv(const std::string&) {
    return std::nullopt;
}

// A program folder whose plugins/ holds test plug-in variants.
struct Home {
    // Temporary folder passed to the commands as --home. Every path these tests read or write lies
    // under it.
    test::TempDir dir;
    // Each pair names a variant folder under VX_TEST_PLUGINS_DIR and a role. The variant's
    // <role>.so is copied to plugins/<role>.so, so one test plug-in build can fill either slot. An
    // empty list leaves plugins/ empty.
    Home(std::initializer_list<std::pair<const char*, const char*>> variants) {
        fs::create_directories(dir.path() / "plugins");
        for (const auto& [variant, role] : variants) {
            // copy_file with default options refuses an existing target, so the same role cannot
            // be given twice.
            fs::copy_file(fs::path(VX_TEST_PLUGINS_DIR) / variant / (std::string(role) + ".so"),
                          dir.path() / "plugins" / (std::string(role) + ".so"));
        }
    }
    // Returns plugins/<role>.so.calls, the call log the tests compare against. A missing file
    // gives an empty string, so a plug-in that was never called compares equal to "".
    std::string calls(const std::string& role) const {
        const fs::path f = dir.path() / "plugins" / (role + ".so.calls");
        return fs::exists(f) ? test::readFile(f) : std::string();
    }
    // args is taken by value, so putting --home <dir> in front leaves the caller's vector as it
    // was. Both streams are captured into strings, and the exit code is returned.
    int run(std::vector<std::string> args, std::string& out, std::string& err) const {
        args.insert(args.begin(), {"--home", dir.path().string()});
        std::ostringstream o, e;
        const int rc = RunPluginsCommand(args, o, e, noEnv);
        out = o.str();
        err = e.str();
        return rc;
    }
};

// Only Pellor.so is present, so Dorrit.so reports missing with "-" for its index and empty fields.
// Each line holds six tab-separated fields, and the caption's CR LF is printed as the four
// characters \r\n.
TEST(PluginsCommand, DeliversTheEventsInOrderAndPrintsEachSlot) {
    Home home({{"pellor", "Pellor"}});
    std::string out, err;
    ASSERT_EQ(home.run({"--start", "--save", "/x/a.rep", "--off"}, out, err), 0) << err;
    EXPECT_EQ(out,
              "Pellor.so\tloaded\t0\tTest page 1\\r\\n(index 0)\tCurrent Status: Saved\t32768\n"
              "Dorrit.so\tmissing\t-\t\t\t\n");
    // Everything before the first StatChng is cut off. The three StatChng lines follow --start,
    // --save and --off in that order, each is answered by a done line with the same path, and only
    // the save carries /x/a.rep.
    const std::string calls = home.calls("Pellor");
    EXPECT_EQ(calls.substr(calls.find("StatChng")),
              "StatChng 1 0 \ndone \nStatChng 0 1 /x/a.rep\ndone /x/a.rep\nStatChng 0 1 \ndone \n");
}

// In these cases the exit code is 1 where a present plug-in ended as wrong version, crashed or
// init failed. It is 0 where plug-ins are missing or switched off.
TEST(PluginsCommand, ExitsByWhatBecameOfThePresentPlugins) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> variants;
        std::vector<std::string> args;
        int exit;
        const char* out;
        const char* errPart;
    };
    const std::vector<Case> cases = {
        {"nothing there", {}, {}, 0, "Pellor.so\tmissing\t-\t\t\t\nDorrit.so\tmissing\t-\t\t\t\n", ""},
        {"switched off", {{"pellor", "Pellor"}}, {"--noplugins", "--start"}, 0,
         "Pellor.so\tdisabled\t-\t\t\t\nDorrit.so\tdisabled\t-\t\t\t\n", ""},
        {"wrong version", {{"wrong_version", "Pellor"}}, {}, 1,
         "Pellor.so\twrong interface version\t-\t\t\t\nDorrit.so\tmissing\t-\t\t\t\n", "interface version 99"},
        // A crash takes only its own slot: Dorrit still loads, with the index
        // the crashed plug-in left free.
        {"crash in init", {{"crash_init", "Pellor"}, {"dorrit", "Dorrit"}}, {}, 1,
         "Pellor.so\tcrashed\t-\t\t\t\nDorrit.so\tloaded\t0\tTest page 1\\r\\n(index 0)\tCurrent Status: Ready\t32768\n",
         "killed by signal 11"},
        {"crash in a call", {{"crash_call", "Pellor"}}, {"--start"}, 1,
         "Pellor.so\tcrashed\t-\t\t\t\nDorrit.so\tmissing\t-\t\t\t\n", "signal 11"},
        {"failed init", {{"init_fails", "Pellor"}}, {"--start"}, 1,
         "Pellor.so\tinit failed\t0\tTest page 1\\r\\n(index 0)\tCurrent Status: Ready\t32768\nDorrit.so\tmissing\t-\t\t\t\n",
         "Pellor.so: error: the test plug-in refuses to start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Home({}) leaves plugins/ empty, and the variants are copied here by the constructor's
        // rule, because a vector cannot be handed to its initializer_list parameter.
        Home home({});
        for (const auto& [variant, role] : c.variants) {
            fs::copy_file(fs::path(VX_TEST_PLUGINS_DIR) / variant / (std::string(role) + ".so"),
                          home.dir.path() / "plugins" / (std::string(role) + ".so"));
        }
        std::string out, err;
        EXPECT_EQ(home.run(c.args, out, err), c.exit);
        EXPECT_EQ(out, c.out);
        // find("") returns 0 for any string, so a case with an empty errPart passes this check
        // whatever err holds.
        EXPECT_NE(err.find(c.errPart), std::string::npos) << err;
    }
}

// The five_pages variant sits in the Pellor slot, and Dorrit is present as well. The output is
// read as one JSON object per line.
TEST(PluginsCommand, JsonGivesEveryPageAndHotKeysReachOnlyDorrit) {
    Home home({{"five_pages", "Pellor"}, {"dorrit", "Dorrit"}});
    // This entry makes 16500 the engine's own key in this home. The second home below writes no
    // Options.ini, so there the same key reaches Dorrit.
    home.dir.write("Options.ini", "[Form4]\nHotKey=16500\n");
    std::string out, err;
    // 16500 is the engine's own key here; Dorrit asked for it too, but the
    // engine keeps it. 24689 nobody holds.
    ASSERT_EQ(home.run({"--json", "--hotkey", "16500", "--hotkey", "24689"}, out, err), 0) << err;
    // Dorrit's log has no HotKey line, so neither of the two keys was passed to it.
    EXPECT_EQ(home.calls("Dorrit").find("HotKey id"), std::string::npos);
    const std::string first = out.substr(0, out.find('\n'));
    EXPECT_NE(first.find(R"("File":"Pellor.so")"), std::string::npos);
    // The x delimiter is needed because the text contains )" which would close a plain R"(...)"
    // literal. Inside the raw string, \r\n stays as backslash characters, as in JSON.
    EXPECT_NE(first.find(R"x("Caption":"Test page 4\r\n(index 0)")x"), std::string::npos) << first;
    // Pellor's captions stop at page 4.
    EXPECT_EQ(first.find("Test page 5"), std::string::npos);
    // Dorrit found every page taken.
    EXPECT_NE(out.find(R"({"Error":"","File":"Dorrit.so","Index":4,"Pages":[],"State":"loaded"})"), std::string::npos)
        << out;

    // This home holds only Dorrit and has no Options.ini. Dorrit receives 16500 and is then sent
    // OptionsClosing.
    Home other({{"dorrit", "Dorrit"}});
    ASSERT_EQ(other.run({"--hotkey", "16500"}, out, err), 0) << err;
    EXPECT_NE(other.calls("Dorrit").find("HotKey id=3 message=786 keys=7602178\nOptionsClosing\n"), std::string::npos)
        << other.calls("Dorrit");
}

// Exit code 2 and the usage text come for --save without a path, a non-numeric or zero hotkey, an
// unknown option and a stray positional argument.
TEST(PluginsCommand, RefusesWrongArguments) {
    Home home({});
    std::string out, err;
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--save"}, {"--hotkey", "abc"}, {"--hotkey", "0"}, {"--bogus"}, {"FILE"}}) {
        EXPECT_EQ(home.run(args, out, err), 2);
        EXPECT_NE(err.find("usage: vantrix-cli plugins"), std::string::npos);
    }
}

TEST(PluginsCommand, WatchGivesTheEngineItsPlugins) {
    Home home({{"pellor", "Pellor"}});
    const fs::path replays = home.dir.path() / "Replays";
    // ZHRepPath under [Global] points the watcher at Replays/ with a trailing slash. The replay
    // written there has two human slots, Alpha and Beta.
    home.dir.write("Options.ini", "[Global]\nZHRepPath=" + replays.string() + "/\n");
    test::TempDir::writeTo(replays / "00000000.rep",
                           test::SageReplayBuilder(test::SageMagic::Generals)
                               .padTo(8192)
                               .withSlots({test::SageSlot::human("Alpha", 1, 2, 0), test::SageSlot::human("Beta", 2, 4, 1)})
                               .build());
    std::ostringstream out, err;
    ASSERT_EQ(RunWatchCommand({"--home", home.dir.path().string(), "--once", "--plugins"}, out, err, noEnv), 0)
        << err.str();
    const std::string saved = (replays / "Alpha vs Beta.rep").string();
    const std::string calls = home.calls("Pellor");
    // Unlike --start in the plugins command, the first event here is StatChng 0 0. The save then
    // carries the new name "Alpha vs Beta.rep", and the last event carries no path.
    EXPECT_EQ(calls.substr(calls.find("StatChng")),
              "StatChng 0 0 \ndone \nStatChng 0 1 " + saved + "\ndone " + saved + "\nStatChng 0 1 \ndone \n");
    // The watch command echoes the plug-in's page status on err.
    EXPECT_NE(err.str().find("plug-in page 1: Current Status: Saved"), std::string::npos) << err.str();

    // Off by default.
    Home quiet({{"pellor", "Pellor"}});
    quiet.dir.write("Options.ini", "[Global]\nZHRepPath=" + replays.string() + "/\n");
    // The same replay folder is used without --plugins, so Pellor is never called and no .calls
    // file is made.
    ASSERT_EQ(RunWatchCommand({"--home", quiet.dir.path().string(), "--once"}, out, err, noEnv), 0);
    EXPECT_EQ(quiet.calls("Pellor"), "");
}

}  // namespace
}  // namespace vx
