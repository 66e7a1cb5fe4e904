/*
 * Checks Settings, a typed key store over an INI file, together with the key helpers, DateTime
 * parsing, ProgramOptions, and the choice, seeding and plugin refresh of the program folder. The
 * fixture gives each test a fresh Options.ini in a temporary folder and "/opt/vx/" as the program
 * folder, which is where the default sound paths come from. get returns the key's default when the
 * key is missing or does not parse. set writes at once unless batched; with batching, changes stay
 * in memory until flush writes the file in one go. ProgramOptions sits on top of Settings, writes
 * each change through and tells its listeners.
 */
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include "core/IniFile.h"

#include "replays/GameCatalogue.h"
#include "settings/ProgramFolder.h"
#include "settings/ProgramOptions.h"
#include "support/TempDir.h"

namespace vx {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The second argument is the program folder; its trailing separator is kept when sound file
    // names are added to it, as in "/opt/vx/KOVT_on.wav".
    Settings settings{dir.path() / "Options.ini", "/opt/vx/"};
};

TEST_F(SettingsTest, MissingKeysTakeTheirDefaults) {
    EXPECT_EQ(settings.get(keys::LeftPanelWidth), 185);
    EXPECT_EQ(settings.get(keys::BottomPanelPercent), 48);
    EXPECT_TRUE(settings.get(keys::IdleTimerEnabled));
    EXPECT_FALSE(settings.get(keys::LeftPanelClosed));
    EXPECT_EQ(settings.get(keys::RightPanelWidth), 109);
    EXPECT_EQ(settings.get(keys::LastViewedGame), -1);
    EXPECT_EQ(settings.get(keys::SymbolsToDelete), "{}*^");
    EXPECT_EQ(settings.get(keys::MaxLen), 120);
    EXPECT_EQ(settings.get(keys::SbRqInterval), 30);
    EXPECT_EQ(settings.get(keys::MinRepSize), 5);
    EXPECT_EQ(settings.get(keys::HotKey), 24689);
    EXPECT_EQ(settings.get(keys::ConfirmSavingHotKey), 24690);
    EXPECT_EQ(settings.get(keys::MaxStaticUid), 25);
    EXPECT_EQ(settings.get(keys::DefOp), 1);
    EXPECT_EQ(settings.get(keys::EnSnd), "/opt/vx/KOVT_on.wav");
    EXPECT_EQ(settings.get(keys::TimeHasExpired), "/opt/vx/rep_save_skipped.wav");
    // This key has no default value, so a missing entry reads as nullopt.
    EXPECT_EQ(settings.get(keys::LastCheckForUpdates), std::nullopt);
    // gridColumn keys have different defaults for each column index.
    EXPECT_EQ(settings.get(keys::gridColumn(1)), 191);
    EXPECT_EQ(settings.get(keys::gridColumn(6)), 30);
    EXPECT_TRUE(settings.get(keys::databaseInUse("CNC3")));
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "MH")), 1);
}

TEST_F(SettingsTest, PerGameKeyNames) {
    // Per-game key names are built from the game's code.
    EXPECT_EQ(keys::repPath("BFME2").name, "BFME2RepPath");
    EXPECT_EQ(keys::databaseInUse("ZH").name, "ZH_DatabaseInUse");
    EXPECT_EQ(keys::databaseSize("CCG", "SPEC").name, "CCG_SPEC_Size");
    EXPECT_EQ(keys::placementSection("Form4"), "Form4FormState");
    // The same name with two types in two sections.
    EXPECT_EQ(keys::ReplayCanBeSavedSndEnabled.section, "Form4");
    EXPECT_EQ(keys::ReplayCanBeSavedSndFile.section, "Form5");
    EXPECT_EQ(keys::ReplayCanBeSavedSndEnabled.name, keys::ReplayCanBeSavedSndFile.name);
    EXPECT_EQ(keys::IniVersion.section, "Statistics");
}

TEST_F(SettingsTest, ValuesThatDoNotParseTakeTheDefault) {
    // The file is written after the fixture built settings, yet get returns these values, so
    // values are read from the file when asked for, not when settings is built.
    dir.write("Options.ini",
              "[Form4]\nMaxLen=abc\nRecheckInterval=0x0F\nSBRqInterval=$10\nMinRepSize= -3 \n"
              "NeedDelete=yes\nCTD=2\nSaveByRequest=0\nMoveReplays=\nHotKey=99999999999\n"
              "[Global]\nLastCheckForUpdates=31/31/2024\n");
    EXPECT_EQ(settings.get(keys::MaxLen), 120);
    // "0x0F" reads as hex 15, "$10" reads as hex 16 and " -3 " is trimmed to -3, while "abc" falls
    // back to the default 120.
    EXPECT_EQ(settings.get(keys::RecheckInterval), 15);
    EXPECT_EQ(settings.get(keys::SbRqInterval), 16);
    EXPECT_EQ(settings.get(keys::MinRepSize), -3);
    EXPECT_TRUE(settings.get(keys::NeedDelete));      // not a number: default true
    EXPECT_TRUE(settings.get(keys::Ctd));             // any non-zero number
    EXPECT_FALSE(settings.get(keys::SaveByRequest));
    EXPECT_FALSE(settings.get(keys::MoveReplays));    // empty: default false
    // A number too large for the key keeps the default.
    EXPECT_EQ(settings.get(keys::HotKey), 24689);
    // Month 31 does not exist, so the date does not parse and the key reads as unset.
    EXPECT_EQ(settings.get(keys::LastCheckForUpdates), std::nullopt);
}

TEST_F(SettingsTest, WrittenValuesReadBack) {
    ASSERT_TRUE(settings.set(keys::LastDir, "/home/me/replays"));
    ASSERT_TRUE(settings.set(keys::LeftPanelClosed, true));
    ASSERT_TRUE(settings.set(keys::CurGame, 3));
    ASSERT_TRUE(settings.set(keys::SavedSnd, "/x/y.wav"));
    const DateTime when{2025, 6, 1, 13, 5, 9};
    ASSERT_TRUE(settings.set(keys::LastCheckForUpdates, when));
    EXPECT_EQ(settings.get(keys::LastDir), "/home/me/replays");
    EXPECT_TRUE(settings.get(keys::LeftPanelClosed));
    EXPECT_EQ(settings.get(keys::CurGame), 3);
    EXPECT_EQ(settings.get(keys::SavedSnd), "/x/y.wav");
    EXPECT_EQ(settings.get(keys::LastCheckForUpdates), when);
    const IniFile file(settings.path());
    // A bool is stored as "1", and this key lives in the Form1FormState section. Dates are stored
    // as MM/DD/YYYY HH:MM:SS.
    EXPECT_EQ(file.read("Form1FormState", "LeftPanelClosed"), "1");
    EXPECT_EQ(file.read("Global", "LastCheckForUpdates"), "06/01/2025 13:05:09");
}

// Batched, the store is read once and written once per flush, whatever
// number of keys changed; unchanged values write nothing.
TEST_F(SettingsTest, ABatchWritesTheFileOnce) {
    int scheduled = 0;
    // The callback is asked to schedule a flush; it is called once when the store first gets
    // unsaved changes.
    settings.setBatched([&scheduled] { ++scheduled; });
    // IntKey gives a section, a name and a default, so keys can be made on the spot for this test.
    for (int i = 0; i < 55; ++i) settings.set(IntKey{"Batch", "Key" + std::to_string(i), 0}, i + 1);
    EXPECT_EQ(scheduled, 1);  // one flush asked for, however many changes
    EXPECT_EQ(settings.fileWrites(), 0);
    EXPECT_FALSE(IniFile(settings.path()).read("Batch", "Key54").has_value());  // nothing on disk yet
    EXPECT_EQ(settings.get(IntKey{"Batch", "Key54", 0}), 55);                   // but read back from memory
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(settings.fileWrites(), 1);
    EXPECT_EQ(IniFile(settings.path()).read("Batch", "Key54"), "55");
    // The same values again: nothing to write; the next change asks again.
    for (int i = 0; i < 55; ++i) settings.set(IntKey{"Batch", "Key" + std::to_string(i), 0}, i + 1);
    // Setting the values already held does not mark the store dirty.
    EXPECT_FALSE(settings.dirty());
    // A flush with nothing pending succeeds without writing the file.
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(settings.fileWrites(), 1);
    settings.set(keys::LastDir, "/elsewhere");
    // The first change after a flush schedules a flush again.
    EXPECT_EQ(scheduled, 2);
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(settings.fileWrites(), 2);
}

// A change of the running program's settings goes through to the store at
// once: one flush is asked for, and once it ran the file holds the change
// (a crash after that loses nothing). Listeners hear of every change.
TEST_F(SettingsTest, ProgramOptionsWriteEachChangeThroughAndTellTheirListeners) {
    const GameCatalogue games;
    int scheduled = 0;
    settings.setBatched([&scheduled] { ++scheduled; });
    // Built over the store, so it reads its values from settings and writes changes back to it.
    ProgramOptions options(&settings, games);
    std::vector<int> heard;
    // listen returns an id, which unlisten takes later.
    const int id = options.listen([&heard](const ProgramSettings& p) { heard.push_back(p.defOp); });
    ASSERT_TRUE(options.change([](ProgramSettings& p) {
        p.defOp = 2;
        p.cmdLineParams = "-quickstart";
    }));
    // Changing two fields in one call still schedules a single flush.
    EXPECT_EQ(scheduled, 1);
    EXPECT_EQ(heard, std::vector<int>{2});
    ASSERT_TRUE(settings.flush());
    EXPECT_EQ(settings.fileWrites(), 1);
    const IniFile file(settings.path());
    EXPECT_EQ(file.read("Form5", "DefOp").value_or(""), "2");
    EXPECT_EQ(settings.get(keys::CmdLineParams), "-quickstart");
    // Unchanged values write nothing; a listener that left hears nothing more.
    options.unlisten(id);
    // Setting defOp to the value it already has leaves the store clean.
    options.change([](ProgramSettings& p) { p.defOp = 2; });
    EXPECT_FALSE(settings.dirty());
    EXPECT_EQ(heard.size(), 1u);
    // The version is the shutdown's alone.
    EXPECT_FALSE(file.read("Statistics", "INIVersion").has_value());

    // Kept in memory only (the command line), nothing reaches the file.
    ProgramOptions memory(LoadProgramSettings(settings, games), games);
    memory.change([](ProgramSettings& p) { p.defOp = 0; });
    EXPECT_EQ(memory->defOp, 0);
    EXPECT_EQ(settings.get(keys::DefOp), 2);
}

TEST(DateTime, ParsesTheStoredFormsAndRejectsOthers) {
    // Accepted forms are MM/DD/YYYY with seconds, with a 12-hour time and PM, with the date alone,
    // and YYYY-MM-DD. Bad days, months and hours are rejected, such as 29 February 2023, month 13
    // and hour 25.
    EXPECT_EQ(DateTime::parse("06/01/2025 13:05:09"), (DateTime{2025, 6, 1, 13, 5, 9}));
    EXPECT_EQ(DateTime::parse("6/1/2025 1:05 PM"), (DateTime{2025, 6, 1, 13, 5, 0}));
    EXPECT_EQ(DateTime::parse("2/29/2024"), (DateTime{2024, 2, 29, 0, 0, 0}));
    EXPECT_EQ(DateTime::parse("2025-06-01 00:00:00"), (DateTime{2025, 6, 1, 0, 0, 0}));
    for (const char* bad : {"", "0", "2/29/2023", "13/1/2025", "1/1/2025 25:00", "x/y/z"}) {
        EXPECT_EQ(DateTime::parse(bad), std::nullopt) << bad;
    }
}

TEST(ProgramFolder, ChoiceOrder) {
    using Source = ProgramFolderChoice::Source;
    // Each step adds a stronger input. The home argument wins over the home variable, which wins
    // over a portable executable folder. That wins over XDG data home plus "Vantrix", and the last
    // choice is home/.local/share/Vantrix.
    ProgramFolderInputs in;
    in.executableFolder = "/opt/vantrix/bin";
    in.userHome = "/home/me";
    EXPECT_EQ(ChooseProgramFolder(in).folder, "/home/me/.local/share/Vantrix");
    EXPECT_EQ(ChooseProgramFolder(in).source, Source::UserData);
    in.xdgDataHome = "/data";
    EXPECT_EQ(ChooseProgramFolder(in).folder, "/data/Vantrix");
    in.executableFolderPortable = true;
    EXPECT_EQ(ChooseProgramFolder(in).source, Source::Portable);
    in.homeVariable = "/env/home";
    EXPECT_EQ(ChooseProgramFolder(in).folder, "/env/home");
    in.homeArgument = "/arg/home";
    EXPECT_EQ(ChooseProgramFolder(in).source, Source::CommandLine);
    // A separator is added only when the path does not already end in one.
    EXPECT_EQ(WithTrailingSeparator("/a/b"), "/a/b/");
    EXPECT_EQ(WithTrailingSeparator("/a/b/"), "/a/b/");
}

// A folder is a portable program folder because it holds the marker a
// portable copy ships, never because it can be written to.
TEST(ProgramFolder, OnlyTheMarkerMakesTheExecutablesFolderAProgramFolder) {
    test::TempDir bin;
    // Only HOME is known to this lookup, so the user data folder falls back to
    // HOME/.local/share/Vantrix.
    auto env = [&bin](const std::string& name) -> std::optional<std::string> {
        if (name == "HOME") return (bin.path() / "home").string();
        return std::nullopt;
    };
    // No command-line home is given, and the temporary executable folder can be written to, yet
    // the choice is still UserData.
    const ProgramFolderChoice writable = ChooseProgramFolder(GatherProgramFolderInputs(std::nullopt, env, bin.path()));
    EXPECT_EQ(writable.source, ProgramFolderChoice::Source::UserData);
    EXPECT_EQ(writable.folder, bin.path() / "home/.local/share/Vantrix");
    // An empty marker file is enough to make the folder portable.
    bin.write(kPortableMarker, "");
    const ProgramFolderChoice portable = ChooseProgramFolder(GatherProgramFolderInputs(std::nullopt, env, bin.path()));
    EXPECT_EQ(portable.source, ProgramFolderChoice::Source::Portable);
    EXPECT_EQ(portable.folder, bin.path());
}

TEST(ProgramFolder, SeedingCopiesMissingFilesOnly) {
    test::TempDir shipped;
    shipped.write("KOVT_on.wav", "new");
    shipped.write("maps/ZH/x.png", "png");
    shipped.write("samples/a.rep", "sample");
    shipped.write("help/index.html", "help");
    shipped.write("icons/vantrix.svg", "svg");
    test::TempDir home;
    home.write("KOVT_on.wav", "mine");
    // The user's own KOVT_on.wav stays and the missing map is copied; the samples, help and icons
    // folders are not copied.
    ASSERT_TRUE(SeedProgramFolder(home.path(), shipped.path()));
    EXPECT_EQ(test::readFile(home.path() / "KOVT_on.wav"), "mine");
    EXPECT_EQ(test::readFile(home.path() / "maps/ZH/x.png"), "png");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "samples"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "help"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "icons"));
}

TEST(ProgramFolder, ShippedPluginsReplaceOnlyOlderCopies) {
    namespace fs = std::filesystem;
    test::TempDir shipped;
    shipped.write("Pellor.so", "new build");
    shipped.write("notes.txt", "not a library");
    test::TempDir home;
    // Missing: copied.
    EXPECT_EQ(RefreshShippedPlugins(home.path(), shipped.path()), 1);
    EXPECT_EQ(test::readFile(home.path() / "plugins/Pellor.so"), "new build");
    EXPECT_FALSE(fs::exists(home.path() / "plugins/notes.txt"));
    // Same age: kept. A newer copy of the user's: kept.
    EXPECT_EQ(RefreshShippedPlugins(home.path(), shipped.path()), 0);
    home.write("plugins/Pellor.so", "the user's own");
    // The user's copy is made one hour newer than the shipped file.
    fs::last_write_time(home.path() / "plugins/Pellor.so", fs::last_write_time(shipped.path() / "Pellor.so") + std::chrono::hours(1));
    EXPECT_EQ(RefreshShippedPlugins(home.path(), shipped.path()), 0);
    EXPECT_EQ(test::readFile(home.path() / "plugins/Pellor.so"), "the user's own");
    // Older: replaced whole, no part file left.
    fs::last_write_time(home.path() / "plugins/Pellor.so", fs::last_write_time(shipped.path() / "Pellor.so") - std::chrono::hours(1));
    EXPECT_EQ(RefreshShippedPlugins(home.path(), shipped.path()), 1);
    EXPECT_EQ(test::readFile(home.path() / "plugins/Pellor.so"), "new build");
    EXPECT_FALSE(fs::exists(home.path() / "plugins/Pellor.so.part"));
    // Nothing shipped: nothing done.
    EXPECT_EQ(RefreshShippedPlugins(home.path(), {}), 0);
}

}  // namespace
}  // namespace vx
