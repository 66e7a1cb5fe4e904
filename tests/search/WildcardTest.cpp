/*
 * Checks WildcardMatch on UTF-32 text: '*' matches any run of characters, including none, '?'
 * matches exactly one character, and the pattern must cover the whole text. The same rules hold
 * for Cyrillic code points. A second test puts a time limit on a pattern with many stars.
 */
#include "search/Wildcard.h"

#include <chrono>

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(Wildcard, MatchesTheWholeText) {
    struct Case {
        const char32_t* pattern;
        const char32_t* text;
        bool match;
    };
    const Case cases[] = {
        {U"BROVIK", U"BROVIK", true},     {U"BROVIK", U"VOZ|BROVIK", false}, {U"*BROVIK*", U"VOZ|BROVIK", true},
        {U"*", U"", true},                {U"", U"", true},                  {U"", U"A", false},
        {U"?", U"", false},               {U"A?C", U"ABC", true},            {U"A?C", U"AC", false},
        {U"*A", U"BA", true},             {U"*A", U"AB", false},             {U"A*B*C", U"AXXBYYC", true},
        {U"A*B*C", U"AXXCYYB", false},    {U"**", U"X", true},               {U"?OOE?*", U"(OOE)ALPHA", true},
        {U"Б*", U"БОРИС", true},          {U"?ОРИС", U"БОРИС", true},
    };
    for (const auto& c : cases) {
        // On failure only the lengths are printed, since std::ostream cannot print char32_t
        // strings.
        EXPECT_EQ(WildcardMatch(c.pattern, c.text), c.match)
            << std::u32string(c.pattern).size() << " " << std::u32string(c.text).size();
    }
}

TEST(Wildcard, ManyStarsStayFast) {
    std::u32string pattern;
    // 201 stars against 20000 'A' with no 'B' to find: a matcher that tried every way to split the
    // text among the stars would run far beyond the two-second limit checked below.
    for (int i = 0; i < 200; ++i) pattern += U"*A";
    pattern += U"*B";
    const std::u32string text(20000, U'A');
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(WildcardMatch(pattern, text));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace vx
