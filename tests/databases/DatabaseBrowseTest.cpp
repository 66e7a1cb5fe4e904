/*
 * Tests the browse helpers that work on one DatabaseTable: UID and name search, deletion that
 * keeps head-and-alias blocks whole, identity lookup for a row, and finding a name inside a
 * network's block. table() builds a table of the given type holding the given rows.
 */
#include "databases/DatabaseBrowse.h"

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "databases/DatabaseTable.h"

namespace vx {
namespace {

using test::row;

std::unique_ptr<DatabaseTable> table(DbType type, std::vector<DbRow> rows) {
    auto t = std::make_unique<DatabaseTable>(type);
    t->assign(std::move(rows));
    return t;
}

TEST(DatabaseBrowse, SearchByUidWrapsAndByNameDoesNot) {
    auto t = table(DbType::Uid, {row("0A1B0001", "Alpha"), row(" ", "alfred"), row("0a1b0002", "Bravo"),
                                 row("0C000001", "Charlie"), row(" ", "ALPHONSE")});
    // findUid starts below the selection, or at the top when there is none. It matches the start
    // of the UID without case and wraps past the end, so it can end on the selected row itself.
    EXPECT_EQ(browse::findUid(*t, std::nullopt, "0A1B"), 0u);
    EXPECT_EQ(browse::findUid(*t, 0u, "0a1b"), 2u);   // below the selection, any case
    EXPECT_EQ(browse::findUid(*t, 2u, "0A1B"), 0u);   // wraps to the top
    EXPECT_EQ(browse::findUid(*t, 3u, "0C"), 3u);     // ends on the selection itself
    EXPECT_EQ(browse::findUid(*t, 1u, "FF"), std::nullopt);

    // An empty name matches the first row.
    EXPECT_EQ(browse::findName(*t, ""), 0u);
    EXPECT_EQ(browse::findName(*t, "alph"), 0u);
    EXPECT_EQ(browse::findNextName(*t, 0, "alph"), 4u);
    EXPECT_EQ(browse::findNextName(*t, 4, "alph"), std::nullopt);  // no wrap
    EXPECT_EQ(browse::findPreviousName(*t, 4, "ALF"), 1u);
    EXPECT_EQ(browse::findPreviousName(*t, 0, "alpha"), std::nullopt);  // nothing above the first row
    auto empty = table(DbType::Uid, {});
    EXPECT_EQ(browse::findUid(*empty, std::nullopt, "0"), std::nullopt);
    EXPECT_EQ(browse::findName(*empty, ""), std::nullopt);
}

TEST(DatabaseBrowse, DeleteKeepsBlocksWhole) {
    auto t = table(DbType::Special, {row("0A000001", "Head", "smurf"), row(" ", "Alias"), row("0B000001", "Lone", "x"),
                                     row("0C000001", "Last", "y")});
    browse::deleteRow(*t, 0);  // the alias becomes the head with UID and description
    ASSERT_EQ(t->rowCount(), 3u);
    EXPECT_EQ(t->row(0), row("0A000001", "Alias", "smurf"));
    EXPECT_TRUE(t->modified);
    browse::deleteRow(*t, 1);  // a head without aliases takes its identity with it
    EXPECT_EQ(t->rows(), (std::vector<DbRow>{row("0A000001", "Alias", "smurf"), row("0C000001", "Last", "y")}));
    EXPECT_EQ(t->findHead("0B000001"), std::nullopt);
}

TEST(DatabaseBrowse, WhoisTakesTheHeadAndPadsOnlyWhenAsked) {
    auto t = table(DbType::Uid, {row(" ", "Orphan"), row("1B2C3D", "Head"), row(" ", "Alias"), row("12345", "Pid")});
    // Orphan has no head above it, so nothing is returned and its cell keeps " ".
    EXPECT_EQ(browse::whoisIdentity(*t, 0, true), std::nullopt);  // no head above: nothing changes
    EXPECT_EQ(t->cell(0, 0), " ");
    // Asked to pad, the head's six digits are written back as 001B2C3D, and findHead finds the new
    // text.
    EXPECT_EQ(browse::whoisIdentity(*t, 2, true), "001B2C3D");
    EXPECT_EQ(t->cell(1, 0), "001B2C3D");
    EXPECT_EQ(t->findHead("001B2C3D"), 1u);  // the table's indexes follow
    EXPECT_EQ(browse::whoisIdentity(*t, 3, false), "12345");  // player IDs stay as they are
    EXPECT_EQ(t->cell(3, 0), "12345");
}

TEST(DatabaseBrowse, LocateNamePicksTheBlockOfThePlayersNetwork) {
    auto t = table(DbType::Uid, {row("0A1B0001", "Other"), row(" ", "Twin"), row("0C0D0001", "Someone"),
                                 row(" ", "twin")});
    // The first four digits pick the block: 0C0D9999 selects Someone's block, whose alias twin is
    // row 3, matched without case.
    EXPECT_EQ(browse::locateName(*t, "TWIN", "0C0D9999"), 3u);
    EXPECT_EQ(browse::locateName(*t, "twin", "0A1BFFFF"), 1u);
    // No block starts with 0E0E, so nothing is found even though the name exists.
    EXPECT_EQ(browse::locateName(*t, "twin", "0E0E0000"), std::nullopt);
}

}  // namespace
}  // namespace vx
