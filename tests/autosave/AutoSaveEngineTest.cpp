// The auto-save engine driven by a clock the test moves, over a temporary
// replay folder.
#include "autosave/AutoSaveEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <utility>

#include <sys/stat.h>
#include <map>
#include <set>

#include "autosave/ClockTimers.h"
#include "autosave/ReplayNameGenerator.h"
#include "core/IniFile.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramOptions.h"
#include "settings/Settings.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

struct Recorder final : EngineSoundsHook, EngineListenerHook, EngineViewHook {
    void play(EngineSound s, const std::string&) override { played.push_back(s); }
    void stop(EngineSound s) override { stopped.push_back(s); }
    // The offer's sound plays for as many looks as soundLooks says; whileSounding
    // runs at the first look (what happens while the engine waits for it).
    bool playing(EngineSound s) const override {
        if (s != EngineSound::ReplayCanBeSaved || soundLooks == 0) return false;
        --soundLooks;
        if (whileSounding) std::exchange(whileSounding, nullptr)();
        return true;
    }
    void beep() override { ++beeps; }
    void notify(bool start, bool save, const std::string& path) override {
        notes.push_back((start ? "start " : "") + std::string(save ? "save " : "") + path);
    }
    void engineSwitched(bool on) override { switched.push_back(on); }
    void savedCountChanged(int count) override { counter = count; }
    void logLineAdded(const std::string& line) override { lines.push_back(line); }
    void warning(const std::string& text) override { warnings.push_back(text); }
    void replayOffered(const std::string& path) override { offered.push_back(path); }

    std::vector<EngineSound> played, stopped;
    int beeps = 0;
    std::vector<std::string> notes, lines, warnings, offered;
    std::vector<bool> switched;
    int counter = -1;
    mutable int soundLooks = 0;
    mutable std::function<void()> whileSounding;
};

std::string replay(const std::string& a, const std::string& b, std::int32_t seed = 21160562,
                   std::size_t size = 8192) {
    return SageReplayBuilder(SageMagic::Generals)
        .seed(seed)
        .padTo(size)
        .withSlots({SageSlot::human(a, 1, 2, 0), SageSlot::human(b, 2, 4, 1)})
        .build();
}

// One engine over a program folder and a Zero Hour replay folder.
struct EngineRun {
    EngineRun()
        : store(dir.path() / "Options.ini", dir.path().string() + "/"),
          replays(games),
          namer(replays, naming, allowed, forbidden),
          timers([this] { return now; }),
          engine(replays, prefs, store, namer, log,
                 EngineHooks{&timers, &rec, &rec, &rec,
                             [this](const std::string& p) { return busy.count(fs::path(p).filename().string()) == 0; },
                             [] { return std::string("12/13/2026"); }}) {
        fs::create_directories(folder);
        set([this](ProgramSettings& p) { p.repPath[kZH] = folder.string() + "/"; });
    }

    // Lets seconds pass, a twentieth at a time.
    void advance(int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            now += 50;
            timers.runDue(engine);
        }
    }
    fs::path lastReplay() const { return folder / "00000000.rep"; }
    void finishGame(const std::string& bytes) const { test::TempDir::writeTo(lastReplay(), bytes); }
    std::set<std::string> files() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
        return out;
    }
    // Changes the settings as the windows do.
    void set(const std::function<void(ProgramSettings&)>& edit) { prefs.change(edit); }
    int savedCount() const { return std::stoi(IniFile(dir.path() / "Options.ini").read("Statistics", "Saved").value_or("0")); }

    test::TempDir dir;
    fs::path folder = dir.path() / "Replays";
    Settings store;
    GameCatalogue games;
    ReplayContext replays;
    ProgramOptions prefs{ProgramSettings{}, games};
    NamingOptions naming;
    std::vector<std::string> allowed, forbidden, log;
    ReplayNameGenerator namer;
    std::int64_t now = 1'000'000;
    std::set<std::string> busy;
    Recorder rec;
    ClockTimers timers;
    AutoSaveEngine engine;
};

TEST(AutoSaveEngine, FinishedGameIsRenamedCountedAndLogged) {
    EngineRun r;
    r.engine.toggle();
    EXPECT_TRUE(r.engine.isOn());
    EXPECT_EQ(r.rec.played, std::vector<EngineSound>{EngineSound::On});
    EXPECT_TRUE(r.rec.warnings.empty());

    // The game still writes its replay: nothing happens.
    r.busy.insert("00000000.rep");
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(5);
    EXPECT_EQ(r.files(), std::set<std::string>{"00000000.rep"});
    // The game has ended: one poll later the replay has its name.
    r.busy.clear();
    r.advance(5);
    EXPECT_EQ(r.files(), std::set<std::string>{"Alpha vs Beta.rep"});
    EXPECT_EQ(r.savedCount(), 1);
    EXPECT_EQ(r.rec.counter, 1);
    const std::string saved = (r.folder / "Alpha vs Beta.rep").string();
    EXPECT_EQ(r.log, std::vector<std::string>{"12/13/2026 - Replay Saved: " + saved});
    EXPECT_EQ(r.rec.lines, r.log);
    EXPECT_EQ(r.rec.played.back(), EngineSound::Saved);
    EXPECT_EQ(r.rec.notes.back(), "save " + saved);

    // Later games with the same players get numbered names.
    for (const char* expected : {"Alpha vs Beta {0}.rep", "Alpha vs Beta {1}.rep"}) {
        r.finishGame(replay("Alpha", "Beta", 77));
        r.advance(5);
        EXPECT_TRUE(r.files().count(expected)) << expected;
    }
    EXPECT_EQ(r.savedCount(), 3);
    EXPECT_FALSE(fs::exists(r.lastReplay()));

    r.engine.toggle();
    EXPECT_FALSE(r.engine.isOn());
    EXPECT_EQ(r.rec.played.back(), EngineSound::Off);
    EXPECT_EQ(r.rec.notes.back(), "save ");
    EXPECT_EQ(r.rec.switched, (std::vector<bool>{true, false}));
}

TEST(AutoSaveEngine, TheGameAfterASaveStartsARecordingAndAFailedSaveNamesNoVideo) {
    EngineRun r;
    r.engine.toggle();
    r.busy.insert("00000000.rep");
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(5);  // a game already running when the engine came on: no start
    r.busy.clear();
    r.advance(5);
    const std::string first = (r.folder / "Alpha vs Beta.rep").string();
    EXPECT_EQ(r.rec.notes, (std::vector<std::string>{"", "", "save " + first}));

    // The next game starts a recording once, however many polls see it.
    r.rec.notes.clear();
    r.busy.insert("00000000.rep");
    r.finishGame(replay("Alpha", "Beta", 77));
    r.advance(15);
    r.busy.clear();
    r.advance(5);
    const std::string second = (r.folder / "Alpha vs Beta {0}.rep").string();
    EXPECT_EQ(r.rec.notes, (std::vector<std::string>{"start ", "", "", "", "save " + second}));

    // A save that fails: the recording stops under its own name, and the
    // retries at the next polls start nothing.
    r.set([&](ProgramSettings& p) { p.moveReplays = true; });
    r.set([&](ProgramSettings& p) { p.pathToMoveReplaysTo = (r.dir.path() / "missing").string(); });
    r.rec.notes.clear();
    r.finishGame(replay("Alpha", "Beta", 78));
    r.advance(10);
    EXPECT_TRUE(fs::exists(r.lastReplay()));
    EXPECT_EQ(r.rec.notes, (std::vector<std::string>{"start ", "save ", "", "save "}));
}

TEST(AutoSaveEngine, SmallReplaysEmptyNamesAndDontSaveMode) {
    EngineRun r;
    r.set([&](ProgramSettings& p) { p.minRepSize = 5; });
    r.finishGame(replay("Alpha", "Beta", 1, 3 * 1024));
    r.engine.toggle();
    r.advance(20);
    EXPECT_EQ(r.files(), std::set<std::string>{"00000000.rep"});
    EXPECT_EQ(r.rec.beeps, 0);  // too small is skipped silently
    r.set([&](ProgramSettings& p) { p.minRepSize = 0; });
    r.advance(5);
    EXPECT_EQ(r.files(), std::set<std::string>{"Alpha vs Beta.rep"});

    // Not saving: every poll reads the replay again and beeps; nothing moves.
    r.namer.setDontSave(true);
    r.finishGame(replay("Gamma", "Delta"));
    r.advance(10);
    EXPECT_EQ(r.rec.beeps, 2);
    EXPECT_TRUE(fs::exists(r.lastReplay()));
    EXPECT_EQ(r.savedCount(), 1);
}

TEST(AutoSaveEngine, MoveIntoANewFolder) {
    EngineRun r;
    r.set([&](ProgramSettings& p) { p.moveReplays = true; });
    r.set([&](ProgramSettings& p) { p.pathToMoveReplaysTo = (r.dir.path() / "Saved").string(); });
    fs::create_directories(r.prefs->pathToMoveReplaysTo);
    r.engine.setNewFolder(true);
    r.engine.setNewFolderName("a:b");
    r.finishGame(replay("Alpha", "Beta"));
    r.engine.toggle();
    r.advance(5);
    EXPECT_TRUE(fs::exists(r.dir.path() / "Saved" / "ab" / "Alpha vs Beta.rep"));

    // A folder that cannot be made: nothing is renamed, nobody is told.
    r.engine.setNewFolderName("x/y/z");  // becomes "xyz", fine
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(5);
    EXPECT_TRUE(fs::exists(r.dir.path() / "Saved" / "xyz" / "Alpha vs Beta.rep"));
    r.set([&](ProgramSettings& p) { p.pathToMoveReplaysTo = (r.dir.path() / "missing" / "deeper").string(); });
    const auto notes = r.rec.notes.size();
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(5);
    EXPECT_TRUE(fs::exists(r.lastReplay()));
    EXPECT_EQ(r.rec.notes.size(), notes + 1);  // only the poll's "game seen" notice
    EXPECT_EQ(r.savedCount(), 2);
}

TEST(AutoSaveEngine, SaveByRequest) {
    EngineRun r;
    r.set([&](ProgramSettings& p) { p.saveByRequest = true; });
    r.finishGame(replay("Alpha", "Beta"));
    r.engine.toggle();
    r.advance(5);
    // Offered: the sound, then the short pause: a state the engine sits in
    // while the clock moves on (nothing waits, polls do nothing)...
    EXPECT_EQ(r.rec.played.back(), EngineSound::ReplayCanBeSaved);
    EXPECT_TRUE(r.engine.offering());
    EXPECT_FALSE(r.timers.confirmationRunning());
    EXPECT_TRUE(r.rec.offered.empty());
    r.advance(3);
    EXPECT_TRUE(r.engine.offering());
    // ... and 3.5 seconds after the sound, the confirmation window.
    r.advance(1);
    EXPECT_FALSE(r.engine.offering());
    EXPECT_TRUE(r.timers.confirmationRunning());
    EXPECT_TRUE(r.engine.armed());
    EXPECT_EQ(r.rec.offered, std::vector<std::string>{r.lastReplay().string()});
    r.advance(10);
    EXPECT_EQ(r.rec.offered.size(), 1u);  // polls wait while the window runs
    r.engine.confirm();
    EXPECT_EQ(r.files(), std::set<std::string>{"Alpha vs Beta.rep"});
    EXPECT_FALSE(r.timers.confirmationRunning());
    EXPECT_EQ(r.rec.stopped.back(), EngineSound::ReplayCanBeSaved);
    r.engine.confirm();  // nothing waits now
    EXPECT_EQ(r.rec.beeps, 1);

    // The next game is offered and, unconfirmed, expires; it is offered once
    // more only if it is another replay.
    r.finishGame(replay("Gamma", "Delta", 99));
    r.advance(9);
    ASSERT_EQ(r.rec.offered.size(), 2u);
    r.advance(31);
    EXPECT_FALSE(r.timers.confirmationRunning());
    EXPECT_EQ(r.rec.played.back(), EngineSound::TimerExpired);
    r.advance(30);
    EXPECT_EQ(r.rec.offered.size(), 2u);
    EXPECT_TRUE(fs::exists(r.lastReplay()));
    // A new game overwrites it: seen as a new game starting, then offered.
    r.finishGame(replay("Eta", "Theta", 1234));
    r.advance(9);
    EXPECT_EQ(r.rec.offered.size(), 3u);
    EXPECT_EQ(r.rec.notes[r.rec.notes.size() - 1], "start ");
    EXPECT_FALSE(r.engine.armed() && !r.timers.confirmationRunning());
    r.engine.confirm();
    EXPECT_TRUE(r.files().count("Eta vs Theta.rep"));

    // A confirm during the pause after an offer counts once the pause is over.
    r.finishGame(replay("Iota", "Kappa", 4321));
    r.advance(5);
    ASSERT_TRUE(r.engine.offering());
    const int beepsBefore = r.rec.beeps;
    r.engine.confirm();
    EXPECT_TRUE(r.files().count("00000000.rep"));
    r.advance(4);
    EXPECT_TRUE(r.files().count("Iota vs Kappa.rep"));
    EXPECT_EQ(r.rec.beeps, beepsBefore);
    // Switched off during a pause: the offer never opens.
    r.finishGame(replay("Lambda", "Mu", 5555));
    r.advance(5);
    ASSERT_TRUE(r.engine.offering());
    r.engine.toggle();
    r.advance(10);
    EXPECT_FALSE(r.engine.offering());
    EXPECT_FALSE(r.timers.confirmationRunning());
}

// The confirmation window ends once: a second firing while the offer's sound
// still plays does nothing, and a confirm during that wait saves without the
// "expired" sound.
TEST(AutoSaveEngine, ExpiryRunsOnceAndNotAfterAConfirm) {
    EngineRun r;
    r.set([&](ProgramSettings& p) { p.saveByRequest = true; });
    r.finishGame(replay("Alpha", "Beta"));
    r.engine.toggle();
    r.advance(9);
    ASSERT_TRUE(r.timers.confirmationRunning());
    r.rec.soundLooks = 3;
    r.rec.whileSounding = [&r] {
        r.engine.confirmationExpired();  // the timer fires again meanwhile
        r.engine.confirm();
    };
    r.engine.confirmationExpired();
    EXPECT_EQ(r.files(), std::set<std::string>{"Alpha vs Beta.rep"});
    EXPECT_EQ(std::count(r.rec.played.begin(), r.rec.played.end(), EngineSound::TimerExpired), 0);
    EXPECT_FALSE(r.timers.confirmationRunning());

    // Without a confirm it expires once, after the sound.
    r.finishGame(replay("Gamma", "Delta", 99));
    r.advance(9);
    ASSERT_TRUE(r.timers.confirmationRunning());
    r.rec.soundLooks = 3;
    r.rec.whileSounding = [&r] { r.engine.confirmationExpired(); };
    r.engine.confirmationExpired();
    // The sound still plays: the expiry waits for it without holding anything up.
    EXPECT_EQ(std::count(r.rec.played.begin(), r.rec.played.end(), EngineSound::TimerExpired), 0);
    EXPECT_TRUE(r.timers.confirmationRunning());
    r.advance(1);
    EXPECT_EQ(std::count(r.rec.played.begin(), r.rec.played.end(), EngineSound::TimerExpired), 1);
    EXPECT_FALSE(r.timers.confirmationRunning());
    EXPECT_TRUE(fs::exists(r.lastReplay()));
}

// An empty folder means "not set": no replay is looked for in, or moved into,
// the program's working folder.
TEST(AutoSaveEngine, EmptyFoldersAreNotTheWorkingFolder) {
    EngineRun r;
    test::TempDir cwd;
    const fs::path before = fs::current_path();
    fs::current_path(cwd.path());
    test::TempDir::writeTo(cwd.path() / "00000000.rep", replay("Here", "There"));

    r.set([](ProgramSettings& p) { p.repPath[kZH].clear(); });
    EXPECT_EQ(r.engine.lastReplayPath(), "");
    r.engine.toggle();
    r.advance(10);
    EXPECT_TRUE(fs::exists(cwd.path() / "00000000.rep"));
    EXPECT_EQ(r.savedCount(), 0);
    r.engine.toggle();

    // Moving without a folder to move to: the replay is saved in place.
    r.set([&](ProgramSettings& p) { p.repPath[kZH] = r.folder.string(); });  // as a folder dialog gives it, no "/"
    r.set([&](ProgramSettings& p) { p.moveReplays = true; });
    r.set([&](ProgramSettings& p) { p.pathToMoveReplaysTo = "  "; });
    r.rec.warnings.clear();
    r.engine.toggle();
    EXPECT_EQ(r.rec.warnings, std::vector<std::string>{AutoSaveEngine::kNoMoveFolder});
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(5);
    EXPECT_EQ(r.files(), std::set<std::string>{"Alpha vs Beta.rep"});
    std::vector<std::string> inCwd;
    for (const auto& e : fs::directory_iterator(cwd.path())) inCwd.push_back(e.path().filename().string());
    EXPECT_EQ(inCwd, std::vector<std::string>{"00000000.rep"});
    fs::current_path(before);
}

TEST(AutoSaveEngine, APipeForALastReplayIsPassedOver) {
    EngineRun r;
    ASSERT_EQ(::mkfifo(r.lastReplay().c_str(), 0600), 0);
    r.engine.toggle();
    r.advance(10);  // returns: nothing is opened that could wait
    EXPECT_EQ(r.savedCount(), 0);
    EXPECT_TRUE(r.rec.offered.empty());
}

TEST(AutoSaveEngine, RiseOfLegendsPlaybacksAreOnlyOffered) {
    EngineRun r;
    const fs::path rol = r.dir.path() / "RoL";
    fs::create_directories(rol);
    r.set([&](ProgramSettings& p) { p.repPath[kROL] = rol.string(); });
    r.engine.setCurrentGame(kROL);
    const auto bytes = test::RolReplayBuilder().build();
    test::TempDir::writeTo(rol / "Playback - old.rec", bytes);
    test::TempDir::writeTo(rol / "Playback - new.rec", bytes);
    fs::last_write_time(rol / "Playback - old.rec", fs::last_write_time(rol / "Playback - new.rec") - std::chrono::hours(1));
    test::TempDir::writeTo(rol / "playback - lower.txt", "x");
    r.set([&](ProgramSettings& p) { p.replayCanBeSaved.enabled = false; });  // offered with its sound all the same
    r.set([&](ProgramSettings& p) { p.minRepSize = 0; });
    r.engine.toggle();
    r.advance(9);
    ASSERT_EQ(r.rec.offered, std::vector<std::string>{(rol / "Playback - new.rec").string()});
    EXPECT_EQ(r.rec.played.back(), EngineSound::ReplayCanBeSaved);
    r.advance(40);  // expired, and offered again at the next poll
    EXPECT_EQ(r.rec.offered.size(), 2u);
    EXPECT_TRUE(fs::exists(rol / "Playback - new.rec"));
    r.engine.confirm();
    EXPECT_FALSE(fs::exists(rol / "Playback - new.rec"));
    EXPECT_EQ(r.savedCount(), 1);
}

TEST(AutoSaveEngine, GameChangesAndGamesWithoutAWatch) {
    EngineRun r;
    r.engine.toggle();
    r.engine.setCurrentGame(kBFME2);
    EXPECT_FALSE(r.engine.isOn());
    EXPECT_EQ(r.rec.played.back(), EngineSound::Off);

    // Company of Heroes cannot be watched, but the toggle still switches on;
    // polls then do nothing. Its folder is empty: a warning first.
    r.engine.setCurrentGame(kCoH);
    r.engine.toggle();
    EXPECT_TRUE(r.engine.isOn());
    ASSERT_EQ(r.rec.warnings.size(), 1u);
    EXPECT_EQ(r.rec.warnings[0].substr(r.rec.warnings[0].size() - 13), " is Empty !!!");
    r.finishGame(replay("Alpha", "Beta"));
    r.advance(20);
    EXPECT_TRUE(fs::exists(r.lastReplay()));
    // Supreme Commander may be saved but has no way to spot a new replay.
    r.engine.setCurrentGame(kSUPCOM);
    r.engine.toggle();
    r.advance(20);
    EXPECT_EQ(r.savedCount(), 0);
}

TEST(AutoSaveEngine, RenameWithStatisticsRefusesWhatItCannotDo) {
    EngineRun r;
    const auto a = r.dir.write("a.rep", "x");
    EXPECT_FALSE(r.engine.renameWithStatistics("", (r.folder / "b.rep").string()));
    EXPECT_FALSE(r.engine.renameWithStatistics((r.folder / "missing.rep").string(), (r.folder / "b.rep").string()));
    // An existing destination is never replaced.
    const auto taken = r.dir.write("taken.rep", "keep");
    EXPECT_FALSE(r.engine.renameWithStatistics(a.string(), taken.string()));
    EXPECT_EQ(test::readFile(taken), "keep");
    EXPECT_TRUE(r.engine.renameWithStatistics(a.string(), (r.folder / "b.rep").string()));
    EXPECT_EQ(r.savedCount(), 1);
    EXPECT_EQ(r.log.size(), 1u);
}

}  // namespace
}  // namespace vx
