/*
 * Tests the text helpers. Case folding and search touch ASCII only, limits count UTF-8 characters
 * rather than bytes, and Windows-1252 bytes convert to and from UTF-8. UTF-16 conversion is
 * checked too, as is trimming of spaces and control characters.
 */
#include "core/Text.h"

#include <gtest/gtest.h>

namespace vx::text {
namespace {

TEST(Text, CaseFoldingTouchesOnlyAscii) {
    EXPECT_EQ(toUpper("ford's end \xc3\xa9"), "FORD'S END \xc3\xa9");
    EXPECT_TRUE(iequals("Options.INI", "options.ini"));
    EXPECT_FALSE(iequals("abc", "abd"));
    EXPECT_EQ(ifind("xxKeYyy", "key"), 2u);
    EXPECT_EQ(ifind("abc", "zz"), std::string_view::npos);
}

TEST(Text, LimitsCountCharactersAndNeverSplitASequence) {
    const std::string cyrillic = "\xd0\x91\xd0\xbe\xd0\xb9";  // three two-byte characters
    EXPECT_EQ(charCount(cyrillic), 3u);
    // Two characters are four bytes here, so a cut by bytes would have split the first character.
    EXPECT_EQ(leftChars(cyrillic, 2), "\xd0\x91\xd0\xbe");
    EXPECT_EQ(leftChars("abc", 10), "abc");
    EXPECT_EQ(dropChars(cyrillic, 1), "\xd0\xbe\xd0\xb9");
    EXPECT_EQ(dropChars("ab", 5), "");
}

TEST(Text, AnsiBytesBecomeUtf8) {
    EXPECT_EQ(fromAnsi("plain"), "plain");
    EXPECT_EQ(fromAnsi("\xc3\xa9"), "\xc3\xa9");                // already UTF-8
    EXPECT_EQ(fromAnsi("caf\xe9"), "caf\xc3\xa9");              // Windows-1252 é
    EXPECT_EQ(fromAnsi("\x80"), "\xe2\x82\xac");                // euro sign
    EXPECT_EQ(toAnsi("caf\xc3\xa9 \xe2\x82\xac"), "caf\xe9 \x80");
}

TEST(Text, Utf16DecodesSurrogatesAndRejectsStrays) {
    EXPECT_EQ(fromUtf16(u"\u0411\u043e\u0439"), "\xd0\x91\xd0\xbe\xd0\xb9");
    EXPECT_EQ(fromUtf16(u"\U0001F600"), "\xf0\x9f\x98\x80");
    // A lone high surrogate becomes the replacement character rather than being dropped.
    EXPECT_EQ(fromUtf16(std::u16string(1, char16_t(0xD800))), "\xef\xbf\xbd");
    EXPECT_EQ(toUtf16("\xf0\x9f\x98\x80"), u"\U0001F600");
    // The five bytes hold two whole UTF-16LE units, A and B, and the odd trailing byte is dropped.
    EXPECT_EQ(fromUtf16LE(std::string("A\0B\0C", 5)), "AB");
}

TEST(Text, TrimRemovesSpacesAndControlCharacters) {
    EXPECT_EQ(trim("  a b \t\r\n"), "a b");
    EXPECT_EQ(trimLeft("  a "), "a ");
    EXPECT_EQ(trimRight("  a "), "  a");
    EXPECT_EQ(trim("   "), "");
}

}  // namespace
}  // namespace vx::text
