// Pellor on a real X server (Xvfb): a fake capture program that grabs its
// hot keys and logs what it gets, and a fake game window with the focus.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "pellor/Pellor.h"
#include "pellor/SystemFiles.h"
#include "pellor/X11GameDesktop.h"
#include "support/TempDir.h"

// Last: the X headers define short macros.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace vx::pellor {
namespace {

namespace fs = std::filesystem;

// The waits, much shorter: the order of the keys is what the server sees.
struct QuickClock final : ClockPort {
    void wait(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(ms / 20)); }
};

struct Statuses final : StatusPort {
    std::vector<std::string> shown;
    bool addPage(const std::string&, const std::string&, int) override { return true; }
    void setDescription(const std::string&) override {}
    void setStatus(const std::string& text, std::uint32_t) override { shown.push_back(text); }
    void error(const std::string& text) override { shown.push_back("error " + text); }
};

// Windows of another client: the capture program and the game.
struct FakeDesktop {
    Display* d = XOpenDisplay(nullptr);
    Window capture = 0;
    Window game = 0;

    FakeDesktop() {
        if (d == nullptr) return;
        const Window root = DefaultRootWindow(d);
        capture = XCreateSimpleWindow(d, root, 0, 0, 50, 50, 0, 0, 0);
        XStoreName(d, capture, "GameCam");
        game = XCreateSimpleWindow(d, root, 60, 0, 200, 150, 0, 0, 0);
        XStoreName(d, game, "Command and Conquer Generals Zero Hour");
        XClassHint hint{const_cast<char*>("generals.exe"), const_cast<char*>("generals.exe")};
        XSetClassHint(d, game, &hint);
        XMapWindow(d, capture);
        XMapWindow(d, game);
        XSync(d, False);
        // The capture program's hot keys, whatever the modifiers.
        for (const KeySym k : {XK_backslash, XK_End}) {
            XGrabKey(d, XKeysymToKeycode(d, k), AnyModifier, root, True, GrabModeAsync, GrabModeAsync);
        }
        XSync(d, False);
    }
    ~FakeDesktop() {
        if (d != nullptr) XCloseDisplay(d);
    }
    void focusGame(bool on) {
        XSetInputFocus(d, on ? game : capture, RevertToParent, CurrentTime);
        XSync(d, False);
    }
    // What the grabs caught, as "down backslash", "up r", ... The server
    // hands synthetic input on a little later than it takes the request, so
    // this reads until the expected number of events has come (or a long
    // deadline has passed, on a loaded machine), then a little longer for
    // any event too many.
    std::vector<std::string> caught(std::size_t expected = 0) {
        std::vector<std::string> out;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto lastEvent = std::chrono::steady_clock::now();
        auto quietFor = [&] { return std::chrono::milliseconds(out.size() >= expected ? 300 : 10000); };
        while (std::chrono::steady_clock::now() - lastEvent < quietFor() &&
               std::chrono::steady_clock::now() < deadline) {
            XSync(d, False);
            if (XPending(d) == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                continue;
            }
            XEvent e;
            XNextEvent(d, &e);
            lastEvent = std::chrono::steady_clock::now();
            if (e.type != KeyPress && e.type != KeyRelease) continue;
            const KeySym k = XkbKeycodeToKeysym(d, static_cast<KeyCode>(e.xkey.keycode), 0, 0);
            out.push_back(std::string(e.type == KeyPress ? "down " : "up ") + XKeysymToString(k));
        }
        return out;
    }
};

TEST(PellorOnX11, PressesTheCaptureKeysWhileTheGameIsInFront) {
    FakeDesktop x;
    if (x.d == nullptr) GTEST_SKIP() << "no X display";
    test::TempDir videos;
    fs::create_directories(videos.path() / "generals");
    X11GameDesktop desktop;
    ASSERT_TRUE(desktop.available());
    QuickClock clock;
    Statuses statuses;
    SystemFiles files;
    Pellor pellor(desktop, clock, statuses, files, videos.path());
    pellor.init();
    EXPECT_EQ(statuses.shown.back(), "Current Status: Ready");

    // The capture program in front: the start waits.
    x.focusGame(false);
    pellor.statusChanged(true, false, "");
    EXPECT_EQ(statuses.shown.back(), "Current Status: Waiting for game window will become Active...");
    EXPECT_TRUE(x.caught().empty());

    x.focusGame(true);
    pellor.statusChanged(false, false, "");
    // The second press of R while it is held is a repeat on Windows; the X
    // server keeps it as one press.
    EXPECT_EQ(x.caught(4), (std::vector<std::string>{"down backslash", "down r", "up r", "up backslash"}));

    // The capture program writes its video; the save names it.
    videos.write("generals/cap0001.avi", "video");
    pellor.statusChanged(false, true, "/replays/OOE vs PT.rep");
    EXPECT_EQ(x.caught(6), (std::vector<std::string>{"down backslash", "down End", "up End", "down End", "up End",
                                                     "up backslash"}));
    EXPECT_EQ(statuses.shown.back(), "Current Status: Video Renamed");
    EXPECT_TRUE(fs::exists(videos.path() / "generals" / "cap0001OOE vs PT.avi"));
}

TEST(PellorOnX11, SeesWhenTheCaptureProgramIsNotRunning) {
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) GTEST_SKIP() << "no X display";
    XCloseDisplay(d);
    test::TempDir videos;
    X11GameDesktop desktop;
    QuickClock clock;
    Statuses statuses;
    SystemFiles files;
    Pellor pellor(desktop, clock, statuses, files, videos.path());
    pellor.init();
    EXPECT_EQ(statuses.shown.back(), "Current Status: GameCam is not started.\r\nEnable K.O.V.T. to update this status");
    EXPECT_TRUE(fs::is_directory(videos.path() / "generals"));
}

}  // namespace
}  // namespace vx::pellor
