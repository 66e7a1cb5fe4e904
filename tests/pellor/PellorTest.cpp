#include "pellor/Pellor.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace vx::pellor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// One log for keys, waits, statuses and boxes, in the order they happen.
struct Fakes final : DesktopPort, ClockPort, StatusPort, FilesPort {
    std::vector<std::string> log;
    bool display = true;
    bool capture = true;
    bool gameInFront = true;
    fs::file_time_type clock{};
    std::set<fs::path> folders;
    std::map<std::string, fs::file_time_type> files;  // names in the profile folder
    std::set<std::string> refuse;                      // destinations a move fails on

    bool available() const override { return display; }
    bool captureWindowExists() override { return capture; }
    bool gameWindowInFront() override { return gameInFront; }
    void key(int virtualKey, bool down) override { log.push_back((down ? "down " : "up ") + std::to_string(virtualKey)); }
    void wait(int ms) override {
        log.push_back("wait " + std::to_string(ms));
        clock += std::chrono::milliseconds(ms);
    }
    bool addPage(const std::string& caption, const std::string& tab, int icon) override {
        log.push_back("page " + caption + " | " + tab + " | " + std::to_string(icon));
        return true;
    }
    void setDescription(const std::string&) override {}
    void setStatus(const std::string& text, std::uint32_t colour) override {
        log.push_back(text + " #" + std::to_string(colour));
    }
    void error(const std::string& text) override { log.push_back("error " + text); }
    bool isDirectory(const fs::path& f) override { return folders.count(f) != 0; }
    bool createDirectory(const fs::path& f) override {
        if (folders.count(f.parent_path()) == 0) return false;
        folders.insert(f);
        return true;
    }
    std::vector<File> list(const fs::path&) override {
        std::vector<File> v;
        for (const auto& [name, when] : files) v.push_back({name, when});
        return v;
    }
    bool exists(const fs::path& f) override { return files.count(f.filename().string()) != 0; }
    bool moveNoReplace(const fs::path& from, const fs::path& to) override {
        const std::string a = from.filename().string();
        const std::string b = to.filename().string();
        log.push_back("move " + a + " -> " + b);
        if (refuse.count(b) != 0 || files.count(b) != 0 || files.count(a) == 0) return false;
        files[b] = files[a];
        files.erase(a);
        return true;
    }
    fs::file_time_type now() override { return clock; }

    std::vector<std::string> take() { return std::exchange(log, {}); }
};

const fs::path kVideos = "/videos";

struct PellorFixture : ::testing::Test {
    Fakes f;
    std::unique_ptr<Pellor> pellor;
    void make(fs::path folder = kVideos) {
        f.clock = fs::file_time_type{} + 100000s;
        f.folders.insert(kVideos);
        pellor = std::make_unique<Pellor>(f, f, f, f, folder);
    }
};

const std::vector<std::string> kStartKeys = {"down 220", "wait 500", "down 82", "wait 100", "down 82",
                                             "wait 1000", "up 82", "wait 500", "up 220"};
const std::vector<std::string> kStopKeys = {"down 220", "wait 200", "down 35", "wait 500", "up 35", "wait 500",
                                            "down 35", "wait 500", "up 35", "wait 500", "up 220"};

std::string status(int s) {
    return Pellor::statusText(s) + " #" + std::to_string(Pellor::statusColour(s));
}

TEST_F(PellorFixture, InitShowsThePageAndTheFirstStatus) {
    struct Case {
        const char* name;
        fs::path folder;
        bool videosFolderExists;
        bool display;
        bool capture;
        int expected;
    };
    const std::vector<Case> cases = {
        {"no video folder", "", true, true, true, Pellor::NotFound},
        {"profile folder cannot be made", "/missing", false, true, true, Pellor::NoProfileFolder},
        {"capture running", kVideos, true, true, true, Pellor::Ready},
        {"capture not running", kVideos, true, true, false, Pellor::NotStarted},
        {"no display", kVideos, true, false, true, Pellor::NoDisplay},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = Fakes{};
        make(c.folder);
        if (!c.videosFolderExists) f.folders.clear();
        f.display = c.display;
        f.capture = c.capture;
        pellor->init();
        const std::vector<std::string> expected = {
            "page GameCam Video Autosaver\r\n(version 1.1) | Plugin - Pellor.so | 30", status(c.expected)};
        EXPECT_EQ(f.take(), expected);
    }
    // No download address is shown without a real one.
    EXPECT_EQ(status(Pellor::NotFound).rfind("Current Status: Warning! GameCam is not found! #", 0), 0u);
    EXPECT_EQ(status(Pellor::NoProfileFolder),
              "Current Status: Make sure Your GameCam profile name for CnC is \"generals\" #255");
}

TEST_F(PellorFixture, RecordsAGameAndNamesTheVideoAfterItsReplay) {
    make();
    pellor->init();
    f.take();
    pellor->statusChanged(true, false, "");
    std::vector<std::string> expected = {status(Pellor::Recording)};
    expected.insert(expected.end(), kStartKeys.begin(), kStartKeys.end());
    EXPECT_EQ(f.take(), expected);
    EXPECT_TRUE(pellor->recording());

    f.files["old.avi"] = f.clock - 3600s;  // an earlier video stays as it is
    f.files["cap0001.avi"] = f.clock + 60s;
    f.files["cap0001OOE vs PT.avi"] = f.clock - 7200s;  // the name is taken
    pellor->statusChanged(false, true, "/replays/OOE vs PT.rep");
    expected = {"wait 5000", status(Pellor::Saving)};
    expected.insert(expected.end(), kStopKeys.begin(), kStopKeys.end());
    expected.insert(expected.end(), {status(Pellor::Saved), "move cap0001.avi -> cap0001OOE vs PT {0}.avi",
                                     status(Pellor::Renamed)});
    EXPECT_EQ(f.take(), expected);
    EXPECT_EQ(f.files.count("old.avi"), 1u);

    // A save with nothing recording: ready again, no keys.
    pellor->statusChanged(false, true, "/replays/next.rep");
    EXPECT_EQ(f.take(), std::vector<std::string>{status(Pellor::Ready)});
}

TEST_F(PellorFixture, WaitsForTheCaptureProgramAndTheGameWithTheStartPending) {
    make();
    f.capture = false;
    pellor->init();
    f.take();
    pellor->statusChanged(true, false, "");
    EXPECT_EQ(f.take(), std::vector<std::string>{});  // status 4 already shown
    EXPECT_TRUE(pellor->startPending());
    EXPECT_EQ(pellor->lastStatus(), Pellor::NotStarted);

    f.capture = true;
    f.gameInFront = false;
    pellor->statusChanged(false, false, "");
    EXPECT_EQ(f.take(), std::vector<std::string>{status(Pellor::WaitingForGame)});
    EXPECT_TRUE(pellor->startPending());

    f.gameInFront = true;
    pellor->statusChanged(false, false, "");
    std::vector<std::string> expected = {status(Pellor::Recording)};
    expected.insert(expected.end(), kStartKeys.begin(), kStartKeys.end());
    EXPECT_EQ(f.take(), expected);
    EXPECT_FALSE(pellor->startPending());
}

TEST_F(PellorFixture, FailsTheRenameWithoutANewVideoOrAName) {
    struct Case {
        const char* name;
        std::string path;
        std::map<std::string, std::chrono::seconds> videos;  // relative to the start
        std::set<std::string> refuse;
        std::vector<std::string> moves;
        int expected;
    };
    const std::vector<Case> cases = {
        // Switching the engine off stops with no path.
        {"empty path", "", {{"cap.avi", 10s}}, {}, {}, Pellor::NotRenamed},
        {"only old videos", "/r/a.rep", {{"cap.avi", -600s}}, {}, {}, Pellor::NotRenamed},
        {"no videos", "/r/a.rep", {}, {}, {}, Pellor::NotRenamed},
        // Equal times: the first one found.
        {"same time", "/r/a.rep", {{"b.avi", 10s}, {"c.AVI", 10s}}, {}, {"move b.avi -> ba.avi"}, Pellor::Renamed},
        {"not a video", "/r/a.rep", {{"b.mp4", 10s}}, {}, {}, Pellor::NotRenamed},
        {"name without extension", "/r/match", {{"v.avi", 10s}}, {}, {"move v.avi -> vmatch.avi"}, Pellor::Renamed},
        {"every move refused",
         "/r/a.rep",
         {{"v.avi", 10s}},
         {"va.avi"},
         {"move v.avi -> va.avi", "move v.avi -> va.avi", "move v.avi -> va.avi", "move v.avi -> va.avi",
          "move v.avi -> va.avi"},
         Pellor::NotRenamed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f = Fakes{};
        make();
        pellor->init();
        pellor->statusChanged(true, false, "");
        for (const auto& [name, offset] : c.videos) f.files[name] = f.clock + offset;
        f.refuse = c.refuse;
        f.take();
        pellor->statusChanged(false, true, c.path);
        std::vector<std::string> moves;
        for (const std::string& line : f.take()) {
            if (line.rfind("move ", 0) == 0) moves.push_back(line);
        }
        EXPECT_EQ(moves, c.moves);
        EXPECT_EQ(pellor->lastStatus(), c.expected);
    }
}

TEST_F(PellorFixture, NeverRenamesTheSameVideoTwice) {
    make();
    pellor->init();
    pellor->statusChanged(true, false, "");
    f.files["cap.avi"] = f.clock + 5s;
    pellor->statusChanged(false, true, "/r/one.rep");
    EXPECT_EQ(f.files.count("capone.avi"), 1u);
    // The next game writes no video: the renamed one is not taken again.
    pellor->statusChanged(true, false, "");
    f.clock -= 30s;  // even with a clock that went back
    pellor->statusChanged(false, true, "/r/two.rep");
    EXPECT_EQ(f.files.count("capone.avi"), 1u);
    EXPECT_EQ(pellor->lastStatus(), Pellor::NotRenamed);
}

TEST_F(PellorFixture, WithoutAProfileFolderTheVideoCannotBeSaved) {
    make();
    pellor->init();
    pellor->statusChanged(true, false, "");
    f.folders.clear();  // the video folder went away
    f.take();
    pellor->statusChanged(false, true, "/r/a.rep");
    const std::vector<std::string> log = f.take();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], status(Pellor::NoProfileFolder));
    EXPECT_EQ(log.back(), "error Can't save this video. Check Vantrix->Options->Plugin - Pellor.so status for details");
}

TEST_F(PellorFixture, ShowsAStatusOnlyWhenItChanges) {
    make();
    f.gameInFront = false;
    pellor->init();
    f.take();
    for (int i = 0; i < 3; ++i) pellor->statusChanged(false, false, "");
    EXPECT_EQ(f.take(), std::vector<std::string>{status(Pellor::WaitingForGame)});
}

}  // namespace
}  // namespace vx::pellor
