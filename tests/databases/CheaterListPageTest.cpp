/*
 * Tests the reading of a downloaded cheater-list page. CheaterHtmlToText turns post HTML into CR
 * LF text, and CheaterLineParser picks names and identities out of list lines. ReadCheaterPage
 * walks the posts of a page made by CheaterPageBuilder and gives each entry a category, a list and
 * a description, with its second argument choosing the layout: 0 for zeroHourPost pages and 1 for
 * generalsPost pages. FileCheaterEntries then files the entries through the database add rule.
 */
#include "databases/CheaterListPage.h"

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "support/CheaterPageBuilder.h"

namespace vx {
namespace {

using test::CheaterPageBuilder;

TEST(CheaterHtmlToText, TagsEntitiesAndBlanks) {
    struct Case {
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        {"<b>Title</b>", "Title"},
        {"a<br />b", "a\r\nb"},
        {"<ul><li>one</li><li>two</li></ul>", "[*]one\r\n[*]two"},
        {"&#65;&#255;&#300;x", "Ax"},
        {"&#9;tab&#7;bell", "\ttabbell"},        // a tab stays; other control characters never come in
        {"A&#66", "A&#66"},                      // no ";": no reference
        {"&quot;q&quot; &lt;x&gt; &amp;amp;", "\"q\" <x> &amp;"},
        {"a  b\t<i>c</i>", "a bc"},  // a blank before a blank or a tag goes
        {"line\r\nbreaks\n", "linebreaks"},
        {"&#233;", "\xc3\xa9"},
    };
    for (const auto& c : cases) {
        // value_or("?") turns a nullopt result into a visible mismatch instead of an empty string.
        EXPECT_EQ(CheaterHtmlToText(c.html, std::nullopt, std::nullopt).value_or("?"), c.text) << c.html;
    }
    // With both markers given, only the text between them is converted.
    EXPECT_EQ(CheaterHtmlToText("x<S>in</E>y", std::string_view("<S>"), std::string_view("</E>")), "in");
    // A start marker without its end marker gives nullopt rather than the rest of the text.
    EXPECT_EQ(CheaterHtmlToText("x<S>in", std::string_view("<S>"), std::string_view("</E>")), std::nullopt);
    // Rules that look ahead never read past the end.
    EXPECT_EQ(CheaterHtmlToText("<", std::nullopt, std::nullopt), "");
    EXPECT_EQ(CheaterHtmlToText("</l", std::nullopt, std::nullopt), "");
    EXPECT_EQ(CheaterHtmlToText("&#", std::nullopt, std::nullopt), "&#");
}

TEST(CheaterLineParser, EntryLines) {
    struct Case {
        const char* line;
        bool entry;
        const char* name;
        const char* uid;
    };
    // Identities are upper-cased and padded with leading zeros to eight digits, so 1B2C3D becomes
    // 001B2C3D, and the hex letter e in "none" gives 0000000E.
    const Case cases[] = {
        {"[*] Alpha - 0A1B2C3D", true, "Alpha", "0A1B2C3D"},
        {"[*] Alpha - 1B2C3D", true, "Alpha", "001B2C3D"},
        {"[*]Beta = 0a1b2c3d", true, "Beta", "0A1B2C3D"},
        {"[*]Gamma 0A1B2C3D<!-- note -->", true, "Gamma", "0A1B2C3D"},
        {"[*]Bob0A1B2C3D", true, "Bob", "0A1B2C3D"},      // the name is all before the eight
        {"[*]Bo-0A1B2C3D", true, "Bo", "0A1B2C3D"},
        {"[*]Delta - none", true, "Delta", "0000000E"},   // E is a hexadecimal digit
        {"[*]Epsilon - ghijk", false, "", ""},            // no hexadecimal digit after the separator
        {"[*]Zed - 00000000", true, "Zed", "00000000"},   // hexadecimal text; the add rule refuses zero
        {"[*]", false, "", ""},
        {"- 0A1B2C3D", true, "", "0A1B2C3D"},
        {"- Beta", true, "Beta", ""},
        {"- Beta - 0A000001", true, "Beta", "0A000001"},
        {"- Beta Alpha 0A000001", true, "Beta Alpha", "0A000001"},
        {"Heading", false, "", ""},
        {"ab", false, "", ""},
    };
    for (const auto& c : cases) {
        // Unlike the default parser below, a parser built with false accepts a "- Beta" line at
        // once, so each case is judged on its own.
        CheaterLineParser parser(false);
        const auto got = parser.parse(c.line);
        EXPECT_EQ(got.has_value(), c.entry) << c.line;
        if (got && c.entry) {
            EXPECT_EQ(got->first, c.name) << c.line;
            EXPECT_EQ(got->second, c.uid) << c.line;
        }
    }
    // The first "-" line before any list item is skipped.
    CheaterLineParser fresh;
    // The first "- Beta" is swallowed, and the same line a second time is an entry.
    EXPECT_FALSE(fresh.parse("- Beta").has_value());
    EXPECT_TRUE(fresh.parse("- Beta").has_value());
}

TEST(CheaterPage, ZeroHourPostsCategoriesAndSubstitution) {
    const std::string page =
        CheaterPageBuilder()
            .zeroHourPost("1617660", "<b>Convicted Maphackers</b><br />- ignored first<br /><ul><li>Alpha - 0A000001</li>"
                                     "<li>Beta - 0A000002</li></ul><br />- 0A000003<br />- Gamma")
            .zeroHourPost("1617662", "<b>Mismatchers list</b><br /><ul><li>Delta - 0B000001</li></ul><br />Some heading<br />"
                                     "<ul><li>Eve - 0C000001</li></ul>")
            .zeroHourPost("9999999", "<ul><li>NotListed - 0D000001</li></ul>")
            .build();
    const CheaterPage r = ReadCheaterPage(page, 0);
    ASSERT_EQ(r.error, "");
    struct Want {
        const char* name;
        const char* uid;
        int category;
        DbType list;
        const char* desc;
    };
    // Rows follow page order. "- 0A000003" after the list gives Beta a second identity, and "-
    // Gamma" gives that identity a second name. Eve, below a plain heading in the second post,
    // comes out as category 4, and post 9999999 adds nothing.
    const Want want[] = {
        {"Alpha", "0A000001", 0, DbType::MapHacker, ""},
        {"Beta", "0A000002", 0, DbType::MapHacker, ""},
        {"Beta", "0A000003", 0, DbType::MapHacker, ""},  // a second UID for Beta
        {"Gamma", "0A000003", 0, DbType::MapHacker, ""}, // a second name for that UID
        {"Delta", "0B000001", 1, DbType::Special, "Mismatcher"},
        {"Eve", "0C000001", 4, DbType::Special, "Money Hacker/Other bugs"},
    };
    ASSERT_EQ(r.entries.size(), std::size(want));
    for (std::size_t i = 0; i < r.entries.size(); ++i) {
        EXPECT_EQ(r.entries[i].name, want[i].name) << i;
        EXPECT_EQ(r.entries[i].uid, want[i].uid) << i;
        EXPECT_EQ(r.entries[i].category, want[i].category) << i;
        EXPECT_EQ(r.entries[i].list, want[i].list) << i;
        EXPECT_EQ(r.entries[i].description, want[i].desc) << i;
    }
}

TEST(CheaterPage, GeneralsPostsEndWithTheirLastLine) {
    const std::string page =
        CheaterPageBuilder()
            .generalsPost("- CCG MH-Reviewers' MH-list<br />[*]Alpha - 0A000001<br />[*]Last - 0A000009")
            .generalsPost("- Disconnectors<br />[*]Beta - 0B000001")
            .build();
    // The entries from the second post get category 2.
    const CheaterPage r = ReadCheaterPage(page, 1);
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[1].name, "Last");  // no line break after it, still an entry
    EXPECT_EQ(r.entries[2].category, 2);
    EXPECT_EQ(r.entries[2].description, "Mismatcher/Disconnector");
}

TEST(CheaterPage, NulBytesGoBeforeTheTextIsDecoded) {
    // A NUL inside a reference or a marker does not break it.
    const std::string body("<ul><li>A&\0#66;C - 0A000001</li></ul>", 37);
    const std::string page = CheaterPageBuilder().zeroHourPost("1617660", body).build();
    std::string withNul = page;
    // The second page puts a NUL four characters into the postcolor marker. Both pages must still
    // give the name ABC.
    withNul.insert(withNul.find("postcolor") + 4, 1, '\0');
    for (const std::string& p : {page, withNul}) {
        const CheaterPage r = ReadCheaterPage(p, 0);
        ASSERT_EQ(r.entries.size(), 1u);
        EXPECT_EQ(r.entries[0].name, "ABC");
    }
}

TEST(CheaterPage, WarningUncheckedAndDamagedPosts) {
    EXPECT_EQ(ReadCheaterPage("<b>IPB WARNING</b> go away", 0).error,
              "The page you requested is currently unavailable, try again later");
    // With the third argument false, the page is refused as a disabled game whatever it holds.
    EXPECT_EQ(ReadCheaterPage("<html/>", 0, false).error,
              "This game is disabled. You can enable it in Options -> Databases");
    const std::string damaged = CheaterPageBuilder()
                                    .zeroHourPost("1617660", "<ul><li>Alpha - 0A000001</li></ul>")
                                    .zeroHourPost("1617662", "<ul><li>Beta - 0A000002</li></ul>", false)
                                    .build();
    const CheaterPage r = ReadCheaterPage(damaged, 0);
    EXPECT_EQ(r.error, "Downloaded Page has invalid format. Error in the post #1617662.\r\n"
                       "Please report this problem as soon as you can.");
    // One damaged post discards every entry, including those of the good post before it.
    EXPECT_TRUE(r.entries.empty());
}

class CheaterFilingTest : public test::DatabaseFixture {
protected:
    void SetUp() override { ready(); }
};

TEST_F(CheaterFilingTest, EntriesGoThroughTheAddRuleAndKeepEarlierChanges) {
    db->addPlayer("Known", "0A000001", kZH, DbType::MapHacker, kNoColour, "");
    db->table(kZH, DbType::Special)->modified = true;  // an unsaved change from before
    CheaterPage r = ReadCheaterPage(
        CheaterPageBuilder()
            .zeroHourPost("1617660", "<b>Convicted maphackers</b><br /><ul><li>Known - 0A000001</li>"
                                     "<li>A very long cheater name that is cut - 0A000002</li></ul>")
            .zeroHourPost("1617662", "<b>Disconnectors list</b><br /><ul><li>Dis - 0B000001</li></ul>")
            .build(),
        0);
    // Two of the three entries are filed, because Known is already on the map hacker list.
    EXPECT_EQ(FileCheaterEntries(*db, kZH, r.entries), 2);
    EXPECT_FALSE(r.entries[0].added);
    EXPECT_TRUE(r.entries[1].added);
    // The long name is cut to its first 28 characters.
    EXPECT_EQ(db->table(kZH, DbType::MapHacker)->row(1).name, "A very long cheater name tha");
    EXPECT_EQ(db->table(kZH, DbType::Special)->row(0).desc, "Disconnector");
    // A damaged page changes nothing, also not the flags of earlier changes.
    const CheaterPage bad = ReadCheaterPage(CheaterPageBuilder().zeroHourPost("1617660", "x", false).build(), 0);
    EXPECT_FALSE(bad.error.empty());
    EXPECT_TRUE(db->table(kZH, DbType::Special)->modified);
}

TEST_F(CheaterFilingTest, ZeroIdentitiesAreListedButNotFiledAndNamesLoseControlCharacters) {
    CheaterPage r = ReadCheaterPage(
        CheaterPageBuilder()
            .zeroHourPost("1617660", "<b>Convicted maphackers</b><br /><ul><li>Alpha - 00000000</li></ul><br />- Beta<br />"
                                     "<ul><li>Al\x01pha &a\x02mp; C&#7;o - 0A000005</li></ul>")
            .build(),
        0);
    ASSERT_EQ(r.entries.size(), 3u);
    EXPECT_EQ(r.entries[0].name, "Alpha");
    EXPECT_EQ(r.entries[0].uid, "00000000");
    // "- Beta" takes the zero entry before it as the previous one.
    EXPECT_EQ(r.entries[1].name, "Beta");
    EXPECT_EQ(r.entries[1].uid, "00000000");
    // Only the third entry is filed, because the add rule refuses 00000000 for both Alpha and
    // Beta.
    EXPECT_EQ(FileCheaterEntries(*db, kZH, r.entries), 1);
    EXPECT_FALSE(r.entries[0].added);
    EXPECT_FALSE(r.entries[1].added);
    EXPECT_TRUE(r.entries[2].added);
    const DatabaseTable& mh = *db->table(kZH, DbType::MapHacker);
    ASSERT_EQ(mh.rowCount(), 1u);
    // The \x02 splits the reference while the HTML is decoded, so it is not turned into "&".
    // FilingName drops the control bytes afterwards, which leaves the text &amp;.
    EXPECT_EQ(mh.row(0).name, "Alpha &amp; Co");
    // FilingName removes the bytes below 0x20, tab included, and keeps 0x7f and the two-byte é.
    EXPECT_EQ(FilingName("a\tb\x1f\x7f\xc3\xa9"), "ab\x7f\xc3\xa9");
}

}  // namespace
}  // namespace vx
