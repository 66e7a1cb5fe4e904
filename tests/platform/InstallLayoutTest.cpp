#include "platform/InstallLayout.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

void program(const test::TempDir& dir, const std::string& relative) {
    dir.write(relative, "#!/bin/sh\n");
    fs::permissions(dir.path() / relative, fs::perms::owner_all);
}

// The same lookup serves a build tree, an installation and a program copied
// elsewhere (which then finds the rest under the configured prefix).
TEST(InstallLayout, FindsSiblingsAndDataBesideTheProgramThenUnderThePrefix) {
    test::TempDir dir;
    for (const char* p : {"usr/bin/vantrix", "usr/bin/vantrix-update", "usr/bin/hoverly-tip"}) program(dir, p);
    dir.write("usr/bin/vantrix-cli", "not executable");
    dir.write("usr/share/vantrix/help/index.html", "<html/>");
    dir.write("usr/lib/vantrix/plugins/Pellor.so", "elf");

    const platform::InstallLayout installed(dir.path() / "usr/bin/vantrix", dir.path() / "nowhere");
    EXPECT_EQ(installed.program("vantrix-update"), dir.path() / "usr/bin/vantrix-update");
    EXPECT_EQ(installed.program("vantrix-cli"), fs::path());  // there, but not a program one may run
    EXPECT_EQ(installed.program("missing"), fs::path());
    EXPECT_EQ(installed.dataFolder(), dir.path() / "usr/share/vantrix");
    EXPECT_EQ(installed.pluginFolder(), dir.path() / "usr/lib/vantrix/plugins");
    EXPECT_EQ(installed.helpFile(), dir.path() / "usr/share/vantrix/help/index.html");

    // A copy of the program on its own: the configured prefix has the rest.
    program(dir, "elsewhere/vantrix");
    const platform::InstallLayout copy(dir.path() / "elsewhere/vantrix", dir.path() / "usr");
    EXPECT_EQ(copy.program("vantrix"), dir.path() / "elsewhere/vantrix");
    EXPECT_EQ(copy.program("hoverly-tip"), dir.path() / "usr/bin/hoverly-tip");
    EXPECT_EQ(copy.dataFolder(), dir.path() / "usr/share/vantrix");

    // Nothing anywhere: empty answers, never a guess.
    const platform::InstallLayout none(dir.path() / "void/bin/vantrix", dir.path() / "void");
    EXPECT_EQ(none.dataFolder(), fs::path());
    EXPECT_EQ(none.pluginFolder(), fs::path());
    EXPECT_EQ(none.helpFile(), fs::path());
}

// This test program lives in the build tree, whose layout is the installed one.
TEST(InstallLayout, TheBuildTreeHasTheInstalledShape) {
    const platform::InstallLayout build(fs::path(VX_BUILD_BIN) / "vantrix", "/nonexistent-prefix");
    EXPECT_FALSE(build.dataFolder().empty());
    EXPECT_TRUE(fs::exists(build.dataFolder() / "KOVT_on.wav"));
    EXPECT_TRUE(fs::exists(build.helpFile()));
    EXPECT_EQ(fs::weakly_canonical(build.dataFolder()), fs::weakly_canonical(fs::path(VX_SOURCE_DIR) / "data"));
}

}  // namespace
}  // namespace vx
