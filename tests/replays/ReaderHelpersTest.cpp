/*
 * Checks the low-level helpers that readers share: cutting a key and its value out of a settings
 * string, reading zero-terminated 16-bit text, reading little-endian numbers at one-based
 * positions, and turning a dotted IPv4 address into hex. Each test feeds small literal buffers and
 * compares the results, including the cases that fail or throw.
 */
#include "replays/ReaderHelpers.h"

#include <gtest/gtest.h>

#include "replays/ByteView.h"
#include "support/ReplayBuilder.h"

namespace vx {
namespace {

TEST(TakeKey, FindsTheFirstOccurrenceEvenInsideAnotherKey) {
    // The first "C=" is the tail of "MC=1;". Removing "C=1;" leaves "M=x;M", which joins "C=2;".
    std::string buffer = "M=x;MC=1;C=2;";
    EXPECT_EQ(TakeKey(buffer, "C="), "1");
    EXPECT_EQ(buffer, "M=x;MC=2;");
}

TEST(TakeKey, Cases) {
    struct Case {
        const char* buffer;
        const char* key;
        bool wantValue;
        const char* value;
        const char* rest;
    };
    // With wantValue false the pair is still removed but the call returns empty. An absent key
    // returns empty and leaves the buffer as it was.
    const Case cases[] = {
        {"A=1;B=2;", "B=", true, "2", "A=1;"},
        {"A=1;B=2;", "A=", false, "", "B=2;"},
        {"A=1;B=2;", "Z=", true, "", "A=1;B=2;"},   // absent: unchanged
        {"A=;B=2;", "A=", true, "", "B=2;"},         // empty value
        {"A=1;B=2", "B=", true, "2", "A=1;"},        // no ';': runs to the end
        {"xxS=a:b:;tail", "S=", true, "a:b:", "xxtail"},
    };
    for (const auto& c : cases) {
        std::string buffer = c.buffer;
        EXPECT_EQ(TakeKey(buffer, c.key, c.wantValue), c.value) << c.buffer << " " << c.key;
        EXPECT_EQ(buffer, c.rest) << c.buffer << " " << c.key;
    }
}

std::string wide(const std::u16string& s, bool terminate = true) {
    std::string out;
    test::putWide(out, s, terminate);
    return out;
}

TEST(WideTextAt, ReadsUpToTheTerminatorAtAnEvenDistance) {
    const std::string bytes = "xx" + wide(u"Version 1.04") + wide(u"next");
    // WideTextAt counts from 1, so position 3 is offset 2. The end is 2 + 12 units of 2 bytes +
    // the 2-byte terminator = 28.
    EXPECT_EQ(WideTextAt(bytes, 3), "Version 1.04");
    const WideText t = wideTextAtOffset(bytes, 2);
    EXPECT_EQ(t.units, 12u);
    EXPECT_EQ(t.end, 2u + 26u);
    EXPECT_TRUE(t.terminated);
    EXPECT_EQ(wideTextAtOffset(bytes, t.end).text, "next");
}

TEST(WideTextAt, NamesEndingInNonLatinCharactersKeepTheirLastCharacter) {
    // The high byte of the last character is not zero: a search for three zero
    // bytes would run into the next text.
    const std::string bytes = wide(u"\u738b\u8005") + wide(u"B");
    const WideText t = wideTextAtOffset(bytes, 0);
    EXPECT_EQ(t.text, "\xe7\x8e\x8b\xe8\x80\x85");
    EXPECT_EQ(t.units, 2u);
    EXPECT_EQ(t.end, 6u);
    // Position 7 is offset 6, just past the first text's terminator.
    EXPECT_EQ(WideTextAt(bytes, 7), "B");
}

TEST(WideTextAt, EmptyLongAndUnterminatedTexts) {
    EXPECT_EQ(WideTextAt(wide(u""), 1), "");
    const std::u16string longText(200, u'a');
    const WideText t = wideTextAtOffset(wide(longText), 0);
    // The text is capped at kWideTextUnits characters, while units still counts all 200.
    EXPECT_EQ(t.text, std::string(kWideTextUnits, 'a'));
    EXPECT_EQ(t.units, 200u);
    // A lone trailing byte cannot form a unit, so the text stops at "abc" without a terminator.
    const WideText open = wideTextAtOffset(wide(u"abc", false) + "z", 0);
    EXPECT_EQ(open.text, "abc");
    EXPECT_FALSE(open.terminated);
    // Position 3 lies past a two-byte buffer, so the call throws FormatError.
    EXPECT_THROW(WideTextAt("ab", 3), FormatError);
}

TEST(ReadLE, LeastSignificantByteFirstAtOneBasedPositions) {
    const std::string bytes("\x01\x02\x03\x04\xff", 5);
    EXPECT_EQ(ReadLE(bytes, 1, 4), 0x04030201u);
    EXPECT_EQ(ReadLE(bytes, 5, 1), 0xFFu);
    // Bytes 2 to 5 are 02 03 04 FF, read low byte first.
    EXPECT_EQ(ReadLE(bytes, 2, 4), 0xFF040302u);
    // Four bytes from position 3 would need a sixth byte, so the call throws.
    EXPECT_THROW(ReadLE(bytes, 3, 4), FormatError);
}

TEST(IpToUid, Cases) {
    // Each octet becomes two hex digits, and 300 gives three, 12C. Wrong part counts, non-digits
    // or empty input give an empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"192.168.1.1", "C0A80101"}, {"10.0.0.255", "0A0000FF"}, {"10.0.0.1", "0A000001"},
        {"10.0.x.1", ""},            {"10.0.1", ""},             {"", ""},
        {"1.2.3.4.5", ""},           {"300.1.1.1", "12C010101"},
    };
    for (const auto& [ip, uid] : cases) EXPECT_EQ(IpToUid(ip), uid) << ip;
}

}  // namespace
}  // namespace vx
