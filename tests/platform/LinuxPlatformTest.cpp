/*
 * Checks the Linux platform layer against a fake Wine prefix. The .reg text parser fills a
 * MemoryRegistry. LinuxPlatform finds the prefix only through the environment function it is
 * given, and reads the prefix's registry. Its writes persist in the file registryFile() names, so
 * a later LinuxPlatform built from the same environment sees them. Windows paths map to native
 * ones through drive_c, and %NAME% references expand from the process and then the prefix
 * registry. Without a prefix, shell folders and APPDATA come from the user's home.
 */
#include "platform/linux/LinuxPlatform.h"

#include <gtest/gtest.h>

#include "platform/linux/RegFileFormat.h"
#include "support/FakeWinePrefix.h"

namespace vx::platform {
namespace {

using test::FakeWinePrefix;

// The input holds every line kind the parser must cope with: header, comments, #-metadata, a
// section with a trailing number, escaped strings, \x escapes, str(2), dword, hex continued over a
// backslash line end, a default value, a junk line and an unclosed section.
TEST(RegFileFormat, ParsesStringsEscapesAndSkipsOtherTypes) {
    MemoryRegistry reg;
    regfile::parse(
        "WINE REGISTRY Version 2\n;; comment\n#arch=win32\n\n"
        "[Software\\\\Game\\\\Sub] 1600000000\n#time=1\n"
        "\"Path\"=\"C:\\\\Games\\\\Sub\"\n"
        "\"Quote\"=\"say \\\"hi\\\"\"\n"
        "\"Wide\"=\"caf\\x00e9 \\x041f\"\n"
        "\"Expand\"=str(2):\"%APPDATA%\\\\x\"\n"
        "\"Num\"=dword:0000000a\n"
        "\"Bin\"=hex:01,02,\\\n  03\n"
        "@=\"default\"\n"
        "garbage line\n"
        "[Broken\n\"Lost\"=\"x\"\n",
        RegistryRoot::LocalMachine, reg);
    // The section's escaped backslashes become single separators; case does not matter to
    // MemoryRegistry lookups.
    const char* key = "software\\game\\sub";
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Path"), "C:\\Games\\Sub");
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Quote"), "say \"hi\"");
    // Each \x escape carries a UTF-16 unit that comes back as UTF-8: \x00e9 becomes the bytes C3
    // A9, and \x041f becomes D0 9F.
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Wide"), "caf\xc3\xa9 \xd0\x9f");
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Expand"), "%APPDATA%\\x");
    // A dword is not a string, so readString finds nothing even though the name exists.
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Num"), std::nullopt);
    // The @ entry is the key's default value, read with an empty name.
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, ""), "default");
    // Lost follows a section header with no closing bracket, so it must be dropped rather than
    // filed under the previous key.
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, key, "Lost"), std::nullopt);
}

TEST(LinuxPlatform, ReadsTheWinePrefixRegistryWithThe32BitView) {
    FakeWinePrefix wine;
    // Written under Wow6432Node but read below without it: the 32-bit view maps the plain SOFTWARE
    // path onto this key.
    wine.machineValue("Software\\Wow6432Node\\Electronic Arts\\EA Games\\Generals", "InstallPath",
                      "C:\\Program Files\\EA Games\\Generals");
    // This key has no Wow6432Node copy, yet the plain path must still find it.
    wine.machineValue("Software\\THQ\\Company of Heroes", "InstallDir", "C:\\CoH");
    wine.userValue("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                   "Personal", "C:\\users\\tester\\Documents");
    wine.writeRegistry();
    // LinuxPlatform sees the environment only through this function, so the test decides which
    // prefix it finds.
    LinuxPlatform system([&](const std::string& n) { return wine.env(n); });
    ASSERT_TRUE(system.wineFound());
    const Registry& reg = system.registry();
    // The leading backslash and the upper-case SOFTWARE differ from the written key and must not
    // matter.
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, "\\SOFTWARE\\Electronic Arts\\EA Games\\Generals",
                             "InstallPath"),
              "C:\\Program Files\\EA Games\\Generals");
    EXPECT_EQ(reg.readString(RegistryRoot::LocalMachine, "\\SOFTWARE\\THQ\\Company of Heroes",
                             "InstallDir"),
              "C:\\CoH");
    EXPECT_EQ(reg.readString(RegistryRoot::CurrentUser,
                             "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                             "Personal"),
              "C:\\users\\tester\\Documents");
}

TEST(LinuxPlatform, WritesGoToTheProgramsOwnFileAndSurviveARestart) {
    FakeWinePrefix wine;
    auto env = [&](const std::string& n) { return wine.env(n); };
    {
        // This instance ends at the closing brace; the reads by the next instance show its writes
        // reached disk by then.
        LinuxPlatform system(env);
        // Quotes and a trailing backslash in the value must be escaped when written and restored
        // when parsed back.
        ASSERT_TRUE(system.registry().writeString(RegistryRoot::ClassesRoot,
                                                  "VantrixAssociation(.rep)\\shell\\Open", "",
                                                  "Open \"with\" quotes\\"));
        ASSERT_TRUE(system.registry().writeString(RegistryRoot::CurrentUser, "SOFTWARE\\Vantrix",
                                                  "UserGUID", "{1234}"));
    }
    LinuxPlatform again(env);
    // Lower-cased key: lookups after the reload still ignore case.
    EXPECT_EQ(again.registry().readString(RegistryRoot::ClassesRoot,
                                          "vantrixassociation(.rep)\\shell\\open", ""),
              "Open \"with\" quotes\\");
    EXPECT_EQ(again.registry().readString(RegistryRoot::CurrentUser, "Software\\Vantrix", "UserGUID"),
              "{1234}");
    EXPECT_TRUE(std::filesystem::exists(again.registryFile()));
    // A deletion must persist too: the third instance no longer sees the key.
    EXPECT_TRUE(again.registry().deleteKey(RegistryRoot::CurrentUser, "Software\\Vantrix"));
    LinuxPlatform third(env);
    EXPECT_FALSE(third.registry().keyExists(RegistryRoot::CurrentUser, "Software\\Vantrix"));
}

TEST(LinuxPlatform, NativePathsThroughDosDevices) {
    FakeWinePrefix wine;
    wine.driveFolder("Program Files/EA Games");
    LinuxPlatform system([&](const std::string& n) { return wine.env(n); });
    // The expected paths are canonical, so nativePath must resolve the prefix the same way for
    // them to compare equal.
    const auto drive = std::filesystem::canonical(wine.prefix() / "drive_c");
    EXPECT_EQ(system.paths().nativePath("C:\\Program Files\\EA Games\\generals.exe"),
              drive / "Program Files" / "EA Games" / "generals.exe");
    // Windows paths ignore case: existing folders are found whatever the case.
    EXPECT_EQ(system.paths().nativePath("c:\\PROGRAM FILES\\ea games\\"),
              drive / "Program Files" / "EA Games" / "");
    // A path starting with / counts as native already: only its backslashes turn into slashes.
    EXPECT_EQ(system.paths().nativePath("/home/me/docs\\My Games\\x"), "/home/me/docs/My Games/x");
    // A UNC path comes back unchanged.
    EXPECT_EQ(system.paths().nativePath("\\\\server\\share"), "\\\\server\\share");
    // A relative path gets no drive and only has its separators swapped.
    EXPECT_EQ(system.paths().nativePath("relative\\dir"), "relative/dir");
}

TEST(LinuxPlatform, EnvironmentReferencesExpandFromTheProcessThenThePrefix) {
    FakeWinePrefix wine;
    // APPDATA sits under Volatile Environment and GAMES under Environment; expansion reads both
    // keys.
    wine.userValue("Volatile Environment", "APPDATA", "C:\\users\\tester\\AppData\\Roaming");
    wine.userValue("Environment", "GAMES", "D:\\Games");
    wine.writeRegistry();
    // Set only in the process environment, not in the registry, to show that source is read as
    // well.
    wine.variables["MYVAR"] = "/from/process";
    LinuxPlatform system([&](const std::string& n) { return wine.env(n); });
    const WindowsPaths& paths = system.paths();
    EXPECT_EQ(paths.expandEnvironment("%APPDATA%\\Gas Powered Games\\"),
              "C:\\users\\tester\\AppData\\Roaming\\Gas Powered Games\\");
    // Name lookup ignores case: %games% finds GAMES.
    EXPECT_EQ(paths.expandEnvironment("%games%\\x"), "D:\\Games\\x");
    EXPECT_EQ(paths.expandEnvironment("%MYVAR%/a"), "/from/process/a");
    // An unknown name is left as written, with its percent signs.
    EXPECT_EQ(paths.expandEnvironment("%NOPE%\\x"), "%NOPE%\\x");
    // The first % would pair with the one before APPDATA around " of ", which names nothing; the
    // text must be kept and %APPDATA% still expanded.
    EXPECT_EQ(paths.expandEnvironment("100% of %APPDATA%"),
              "100% of C:\\users\\tester\\AppData\\Roaming");
    // A trailing % with no partner stays literal.
    EXPECT_EQ(paths.expandEnvironment("50%"), "50%");
}

TEST(LinuxPlatform, ShellFoldersWithoutWine) {
    test::TempDir home;
    // The Documents shell folder must come from this file, with $HOME replaced by the home path.
    home.write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    const std::map<std::string, std::string> vars = {{"HOME", home.path().string()},
                                                     {"WINEPREFIX", (home.path() / "none").string()}};
    LinuxPlatform system([&](const std::string& n) -> std::optional<std::string> {
        const auto it = vars.find(n);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    });
    EXPECT_FALSE(system.wineFound());
    EXPECT_EQ(system.registry().readString(
                  RegistryRoot::CurrentUser,
                  "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal"),
              (home.path() / "Dokumente").string());
    // Without Wine, APPDATA expands to the home's .config folder.
    EXPECT_EQ(system.paths().expandEnvironment("%APPDATA%"), (home.path() / ".config").string());
}

}  // namespace
}  // namespace vx::platform
