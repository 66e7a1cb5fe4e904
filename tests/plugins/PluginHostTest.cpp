/*
 * Drives PluginHost against prebuilt test plug-ins copied into a temporary plugins folder.
 * RecordingPages acts as both the page host and the plug-in call layer, so every effect on the
 * program becomes a log line. The test plug-ins write a .calls file beside themselves listing what
 * they were called with, which the tests compare as well. Each test constructs a host, loads,
 * sends status changes or hot keys, then unloads and inspects the reports. Cases cover load
 * outcomes, the disabled path, page and text limits, failed init, hot keys, and calls or unloads
 * that arrive while a plug-in waits.
 */
#include "plugins/PluginHost.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// A page host and plug-in calls that write down what they are asked to do.
class RecordingPages final : public PluginPageHost, public PluginCalls {
public:
    // Every notification from either interface, one text line each, in the order received.
    std::vector<std::string> log;
    // Runs inside waitFor, so a test can act while a plug-in waits, much as the program would
    // while its events keep flowing.
    std::function<void(std::uint32_t)> onWait;
    bool grabWorks = true;

    void pageAdded(int page, const std::string& caption) override { log.push_back("add " + std::to_string(page) + " " + caption); }
    void descriptionSet(int page, const std::string& text) override {
        log.push_back("description " + std::to_string(page) + " " + text);
    }
    void statusSet(int page, const std::string& text, std::uint32_t colour) override {
        // Only the first 40 characters of a status go into the log; tests that check a long status
        // use the report instead.
        log.push_back("status " + std::to_string(page) + " " + text.substr(0, 40) + " " + std::to_string(colour));
    }
    void tabCaptionSet(int page, const std::string& text) override { log.push_back("tab " + std::to_string(page) + " " + text); }
    void tabIconSet(int page, int icon) override { log.push_back("icon " + std::to_string(page) + " " + std::to_string(icon)); }
    void pagesRemoved() override { log.push_back("pages removed"); }
    void waitFor(std::uint32_t ms) override {
        log.push_back("wait " + std::to_string(ms));
        if (onWait) onWait(ms);
    }
    // Ending waits leaves no trace in the log.
    void endWaits() override {}
    void message(int kind, const std::string& text) override { log.push_back("message " + std::to_string(kind) + " " + text); }
    bool grabHotKey(int id, int word) override {
        log.push_back("grab " + std::to_string(id) + " " + std::to_string(word));
        return grabWorks;
    }
    void releaseHotKey(int id) override { log.push_back("release " + std::to_string(id)); }
};

using Variants = std::vector<std::pair<std::string, std::string>>;

// A program folder whose plugins/ holds the given test plug-in variants.
struct PluginFolder {
    test::TempDir dir;
    fs::path plugins() const { return dir.path() / "plugins"; }

    // Each pair is a test plug-in variant folder and the role it plays; the copy is named role.so
    // so the host finds it under the name it looks for.
    explicit PluginFolder(const Variants& variants) {
        fs::create_directories(plugins());
        for (const auto& [variant, role] : variants) {
            fs::copy_file(fs::path(VX_TEST_PLUGINS_DIR) / variant / (role + ".so"), plugins() / (role + ".so"));
        }
    }
    std::string calls(const std::string& role) const {
        // Empty when the plug-in never wrote its log, as when it was never loaded.
        const fs::path f = plugins() / (role + ".so.calls");
        return fs::exists(f) ? test::readFile(f) : std::string();
    }
};

// Each case says which variant plays Pellor and which plays Dorrit, then expects both slots'
// states, the page index each was given, the total page count and a piece of the error text.
TEST(PluginHost, EndsEachSlotInOneStateWithTheIndexItWasGiven) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> variants;
        PluginState pellor;
        PluginState dorrit;
        int pellorIndex;
        int dorritIndex;
        int pages;
        const char* errorPart;
    };
    // In "five pages" only four pages exist in total, yet Dorrit is still given index 4, the next
    // one, while adding no page.
    const std::vector<Case> cases = {
        {"none", {}, PluginState::Missing, PluginState::Missing, -1, -1, 0, ""},
        {"both", {{"pellor", "Pellor"}, {"dorrit", "Dorrit"}}, PluginState::Loaded, PluginState::Loaded, 0, 1, 2, ""},
        {"only Dorrit", {{"dorrit", "Dorrit"}}, PluginState::Missing, PluginState::Loaded, -1, 0, 1, ""},
        // A plug-in without a page leaves its index to the next one.
        {"no page", {{"no_page", "Pellor"}, {"dorrit", "Dorrit"}}, PluginState::Loaded, PluginState::Loaded, 0, 0, 1, ""},
        {"five pages", {{"five_pages", "Pellor"}, {"dorrit", "Dorrit"}}, PluginState::Loaded, PluginState::Loaded, 0, 4, 4, ""},
        {"no status entry", {{"no_statchng", "Pellor"}}, PluginState::Loaded, PluginState::Missing, 0, -1, 1, ""},
        {"wrong version", {{"wrong_version", "Pellor"}}, PluginState::WrongVersion, PluginState::Missing, -1, -1, 0,
         "interface version 99"},
        {"no version", {{"no_version", "Pellor"}}, PluginState::WrongVersion, PluginState::Missing, -1, -1, 0,
         "VxPluginInterfaceVersion"},
        {"no init", {{"no_init", "Pellor"}}, PluginState::NoInit, PluginState::Missing, -1, -1, 0, "InitPlugin"},
        {"Dorrit without closing", {{"dorrit_no_closing", "Dorrit"}}, PluginState::Missing, PluginState::MissingEntries,
         -1, -1, 0, "OptionsClosing"},
        {"init fails", {{"init_fails", "Pellor"}, {"dorrit", "Dorrit"}}, PluginState::InitFailed, PluginState::Loaded, 0,
         1, 2, "refuses to start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PluginFolder folder(c.variants);
        RecordingPages pages;
        PluginHost host(folder.plugins(), pages, pages);
        host.load(false);
        const PluginSlotReport pellor = host.report(PluginKind::Pellor);
        const PluginSlotReport dorrit = host.report(PluginKind::Dorrit);
        EXPECT_EQ(pellor.state, c.pellor);
        EXPECT_EQ(dorrit.state, c.dorrit);
        EXPECT_EQ(pellor.index, c.pellorIndex);
        EXPECT_EQ(dorrit.index, c.dorritIndex);
        EXPECT_EQ(host.pageCount(), c.pages);
        // An empty errorPart is found at position 0 of any string, so cases without an error pass
        // this check whatever the errors say.
        EXPECT_NE((pellor.error + dorrit.error).find(c.errorPart), std::string::npos) << pellor.error << dorrit.error;
    }
}

TEST(PluginHost, NoPluginsLoadsNothingAndUnloadsNothing) {
    PluginFolder folder(Variants{{"pellor", "Pellor"}, {"dorrit", "Dorrit"}});
    RecordingPages pages;
    {
        PluginHost host(folder.plugins(), pages, pages);
        // load(true) leaves both slots Disabled without touching the plug-ins.
        host.load(true);
        host.statusChanged(true, false, "");
        EXPECT_EQ(host.report(PluginKind::Pellor).state, PluginState::Disabled);
        EXPECT_EQ(host.report(PluginKind::Dorrit).state, PluginState::Disabled);
        host.unload();
    }
    // Neither interface was called and the plug-in wrote nothing, so load and unload did no work
    // at all.
    EXPECT_TRUE(pages.log.empty());
    EXPECT_EQ(folder.calls("Pellor"), "");
}

TEST(PluginHost, DeliversStatusChangesAndDrawsThePage) {
    PluginFolder folder(Variants{{"pellor", "Pellor"}});
    RecordingPages pages;
    PluginHost host(folder.plugins(), pages, pages);
    host.load(false);
    // Three status changes follow, the middle one with a file path; each must reach the plug-in as
    // a StatChng.
    host.statusChanged(true, false, "");
    host.statusChanged(false, true, "/x/a.rep");
    host.statusChanged(false, true, "");
    host.unload();
    // InitPlugin receives the size of VxHostApi and version 1; every StatChng is answered by a
    // done with the same path.
    EXPECT_EQ(folder.calls("Pellor"),
              "InitPlugin 0 size=" + std::to_string(sizeof(VxHostApi)) +
                  " version=1\naddPage 1 -> page\nStatChng 1 0 \ndone \nStatChng 0 1 /x/a.rep\ndone /x/a.rep\n"
                  "StatChng 0 1 \ndone \n");
    // The caption's line break and the description's markup pass through as the plug-in gave them;
    // pages removed comes last, from unload.
    const std::vector<std::string> expected = {
        "add 1 Test page 1\r\n(index 0)",
        "tab 1 Plugin - Test",
        "icon 1 30",
        "description 1 A plug-in for tests.\r\n<b>plain</b> text",
        "status 1 Current Status: Ready 32768",
        "status 1 Current Status: Recording... 8421504",
        "status 1 Current Status: Saved 32768",
        "status 1 Current Status: Saved 32768",
        "pages removed",
    };
    EXPECT_EQ(pages.log, expected);
}

TEST(PluginHost, KeepsEverythingOutsideItsTablesAway) {
    // Five pages: the fifth is refused.
    {
        PluginFolder folder(Variants{{"five_pages", "Pellor"}});
        RecordingPages pages;
        PluginHost host(folder.plugins(), pages, pages);
        host.load(false);
        // The fifth addPage gets no page, and the report keeps four.
        EXPECT_NE(folder.calls("Pellor").find("addPage 4 -> page\naddPage 5 -> none\n"), std::string::npos);
        EXPECT_EQ(host.report(PluginKind::Pellor).pages.size(), 4u);
    }
    // A description before any page, statuses for pages that do not exist.
    {
        PluginFolder folder(Variants{{"bad_index", "Pellor"}});
        RecordingPages pages;
        PluginHost host(folder.plugins(), pages, pages);
        host.load(false);
        // None of the texts sent before any page or to a page that does not exist may reach the
        // page host.
        for (const std::string& line : pages.log) {
            EXPECT_EQ(line.find("description before any page"), std::string::npos);
            EXPECT_EQ(line.find("index 200"), std::string::npos);
            EXPECT_EQ(line.find("index 4"), std::string::npos);
            EXPECT_EQ(line.find("no such page"), std::string::npos);
        }
        const PluginSlotReport r = host.report(PluginKind::Pellor);
        ASSERT_EQ(r.pages.size(), 1u);
        // The one valid page keeps the status it set correctly.
        EXPECT_EQ(r.pages[0].status, "Current Status: Ready");
    }
    // A long status arrives whole.
    {
        PluginFolder folder(Variants{{"long_text", "Pellor"}});
        RecordingPages pages;
        PluginHost host(folder.plugins(), pages, pages);
        host.load(false);
        const PluginSlotReport r = host.report(PluginKind::Pellor);
        ASSERT_EQ(r.pages.size(), 1u);
        // The 100000-character status is stored whole, and its last character shows nothing was
        // cut off.
        EXPECT_EQ(r.pages[0].status.size(), 100000u);
        EXPECT_EQ(r.pages[0].status.back(), 'y');
    }
}

TEST(PluginHost, AFailedInitGetsNoFurtherCallsAndLetsGoOfItsKeys) {
    PluginFolder folder(Variants{{"init_fails", "Pellor"}});
    RecordingPages pages;
    PluginHost host(folder.plugins(), pages, pages);
    host.load(false);
    host.statusChanged(true, false, "");
    // After a failed init the plug-in gets no StatChng.
    EXPECT_EQ(folder.calls("Pellor").find("StatChng"), std::string::npos);
    // The init failure reaches the user as a message of kind 2 with the plug-in's own reason.
    EXPECT_NE(std::find(pages.log.begin(), pages.log.end(), "message 2 the test plug-in refuses to start"),
              pages.log.end());
    // The hot key grabbed before the failure is released, and its word no longer maps to an id.
    EXPECT_NE(std::find(pages.log.begin(), pages.log.end(), "release 3"), pages.log.end());
    EXPECT_FALSE(host.hotKeyIdOf(16501));
}

TEST(PluginHost, CarriesHotKeysToDorritAndTellsItOfTheClosingOptions) {
    PluginFolder folder(Variants{{"dorrit", "Dorrit"}});
    RecordingPages pages;
    PluginHost host(folder.plugins(), pages, pages);
    host.load(false);
    // During its init Dorrit registered word 16500 and got id 3.
    ASSERT_EQ(host.hotKeyIdOf(16500), 3);
    // Its keys field is (116 << 16) | 2 = 116 × 65536 + 2 = 7602178, which the plug-in logs in
    // decimal, as it logs 0x0312 as 786.
    host.hotKey(VxHotKeyMessage{0, 0x0312, 3, (116u << 16) | 2u, 0, 0, 0});
    // Two unloads in a row: the counts below show the release and the page removal happen only
    // once.
    host.unload(1, 2);
    host.unload();
    EXPECT_EQ(folder.calls("Dorrit"),
              "InitPlugin 0 size=" + std::to_string(sizeof(VxHostApi)) +
                  " version=1\naddPage 1 -> page\nregisterHotKey 16500 -> 3\nHotKey id=3 message=786 keys=7602178\n"
                  "OptionsClosing\n");
    // Released once, after Dorrit heard of the closing.
    EXPECT_EQ(std::count(pages.log.begin(), pages.log.end(), "release 3"), 1);
    EXPECT_EQ(std::count(pages.log.begin(), pages.log.end(), "pages removed"), 1);
}

TEST(PluginHost, QueuesNotificationsThatArriveDuringAPluginsWait) {
    PluginFolder folder(Variants{{"waits", "Pellor"}});
    RecordingPages pages;
    PluginHost host(folder.plugins(), pages, pages);
    host.load(false);
    // The program keeps polling while the plug-in waits.
    int polls = 0;
    // Each of the first two waits starts another status change from inside the wait; the third
    // finds polls past 2 and does nothing.
    pages.onWait = [&](std::uint32_t) {
        if (polls++ < 2) host.statusChanged(false, false, "poll" + std::to_string(polls));
    };
    // The plug-in waits inside StatChng; both polls must run only after its done, one after the
    // other, each with a wait of its own.
    host.statusChanged(false, true, "/x/a.rep");
    EXPECT_EQ(folder.calls("Pellor").substr(folder.calls("Pellor").find("StatChng")),
              "StatChng 0 1 /x/a.rep\nwaited /x/a.rep\ndone /x/a.rep\n"
              "StatChng 0 0 poll1\nwaited poll1\ndone poll1\n"
              "StatChng 0 0 poll2\nwaited poll2\ndone poll2\n");
}

TEST(PluginHost, DefersTheUnloadUntilTheRunningCallReturns) {
    PluginFolder folder(Variants{{"waits", "Pellor"}});
    RecordingPages pages;
    bool unloadedCallback = false;
    PluginHost host(folder.plugins(), pages, pages);
    host.setUnloadedCallback([&] { unloadedCallback = true; });
    host.load(false);
    bool sawBusyUnload = false;
    pages.onWait = [&](std::uint32_t) {
        if (sawBusyUnload) return;
        // Unloading during the call only marks the host; it finishes when the plug-in returns,
        // which is when unloaded() and the callback turn true.
        host.unload();  // the user quits during the wait
        sawBusyUnload = true;
        EXPECT_FALSE(host.unloaded());
        EXPECT_TRUE(pages.inCall());
        host.statusChanged(true, false, "late");  // dropped: the host is going
    };
    host.statusChanged(false, true, "/x/a.rep");
    EXPECT_TRUE(host.unloaded());
    EXPECT_TRUE(unloadedCallback);
    // The second wait ended at once, the call finished, nothing came after it.
    EXPECT_EQ(std::count(pages.log.begin(), pages.log.end(), "wait 20"), 1);
    const std::string calls = folder.calls("Pellor");
    // The late status change never reached the plug-in.
    EXPECT_EQ(calls.substr(calls.find("StatChng")), "StatChng 0 1 /x/a.rep\nwaited /x/a.rep\ndone /x/a.rep\n");
}

TEST(PluginHost, APluginWithoutAPageIsStillReleased) {
    PluginFolder folder(Variants{{"no_page", "Pellor"}});
    RecordingPages pages;
    PluginHost host(folder.plugins(), pages, pages);
    host.load(false);
    host.unload();
    EXPECT_TRUE(host.unloaded());
    // Nothing to remove, and no call after the unload.
    EXPECT_TRUE(pages.log.empty() || pages.log.back() != "pages removed");
    // A status change after the unload must not reach the plug-in.
    host.statusChanged(true, false, "");
    EXPECT_EQ(folder.calls("Pellor").find("StatChng"), std::string::npos);
}

}  // namespace
}  // namespace vx
