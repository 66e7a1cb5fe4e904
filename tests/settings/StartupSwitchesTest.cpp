/*
 * Checks StartupSwitches::parse. "/minimized" counts only when it is exactly that string, while
 * the other switches are trimmed of whitespace first. Letter case matters, and each "/KOVT" adds
 * one to kovt.
 */
#include "settings/StartupSwitches.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(StartupSwitches, MinimizedMustMatchExactlyTheOthersWhenTrimmed) {
    const StartupSwitches s = StartupSwitches::parse(
        {" /minimized", " /nodb ", "/nosplash\t", "/debug", "/noplugins", "/dominos", "/wintheme",
         "/KOVT", " /KOVT", "/fast", "/DEBUG", "file.rep"});
    EXPECT_FALSE(s.minimized);
    EXPECT_TRUE(s.noDatabases);
    EXPECT_TRUE(s.noSplash);
    EXPECT_TRUE(s.debug);
    EXPECT_TRUE(s.noPlugins);
    EXPECT_TRUE(s.dominos);
    EXPECT_TRUE(s.winTheme);
    EXPECT_EQ(s.kovt, 2);
    EXPECT_TRUE(StartupSwitches::parse({"/minimized"}).minimized);
    // "/Nodb" and "/kovt" differ in case, and "nodb" has no slash, so none of them sets anything.
    const StartupSwitches none = StartupSwitches::parse({"/Nodb", "nodb", "/kovt"});
    EXPECT_FALSE(none.noDatabases);
    EXPECT_EQ(none.kovt, 0);
}

}  // namespace
}  // namespace vx
