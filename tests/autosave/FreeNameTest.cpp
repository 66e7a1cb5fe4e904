/*
 * Checks that FreeFileName first tries folder/stem plus extension, then "stem {n}" with n counting
 * up from 0. It returns the first name the taken predicate rejects.
 */
#include "autosave/FreeName.h"

#include <set>

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(FreeName, FirstFreeOfStemThenNumberedInBraces) {
    struct Case {
        std::set<std::string> taken;
        std::string expected;
    };
    const Case cases[] = {
        {{}, "/r/Game.rep"},
        {{"/r/Game.rep"}, "/r/Game {0}.rep"},
        {{"/r/Game.rep", "/r/Game {0}.rep", "/r/Game {1}.rep"}, "/r/Game {2}.rep"},
        // A gap is filled, not skipped.
        {{"/r/Game.rep", "/r/Game {1}.rep"}, "/r/Game {0}.rep"},
    };
    for (const Case& c : cases) {
        // Set membership replaces a filesystem check; in the last case {1} is taken but {0} is
        // free, so {0} is returned.
        const auto name = FreeFileName("/r", "Game", ".rep",
                                       [&c](const std::filesystem::path& p) { return c.taken.count(p.string()) > 0; });
        EXPECT_EQ(name.string(), c.expected);
    }
}

}  // namespace
}  // namespace vx
