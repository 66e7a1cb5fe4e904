/*
 * Checks the optimiser that, in a UID list, removes names a later block repeats from an earlier
 * block of the same network, ignoring case. It counts removed names, moves the next name up when a
 * head's name goes, and drops a block whose names are all known. The fast form is checked against
 * the plain row-by-row rule, and the game-wide run is checked to touch only ticked games' UID
 * lists.
 */
#include "databases/Optimiser.h"

#include <random>

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"

namespace vx {
namespace {

using test::row;

TEST(Optimiser, LaterBlocksLoseNamesKnownUnderTheSameNetwork) {
    DatabaseTable t(DbType::Uid);
    t.assign({row("0A1B2C3D", "Alpha"), row(" ", "Beta"), row("0A1B7777", "Beta"), row(" ", "Gamma"),
              row("0B000000", "Beta")});
    // The Beta heading 0A1B7777 is already known under 0A1B, so it goes and Gamma becomes that
    // head's name; the Beta under 0B000000 is on another network and stays.
    EXPECT_EQ(OptimiseTable(t), 1);
    EXPECT_EQ(t.rows(), (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Beta"),
                                            row("0A1B7777", "Gamma"), row("0B000000", "Beta")}));
    EXPECT_TRUE(t.modified);
    t.modified = false;
    EXPECT_EQ(OptimiseTable(t), 0);  // a second run finds nothing
    // With nothing removed, the modified flag is left as it was.
    EXPECT_FALSE(t.modified);

    DatabaseTable aliasFirst(DbType::Uid);
    aliasFirst.assign({row("0A1B2C3D", "Alpha"), row(" ", "Beta"), row("0A1B7777", "Gamma"),
                       row(" ", "beta")});
    // A repeated alias goes too, matched ignoring case.
    EXPECT_EQ(OptimiseTable(aliasFirst), 1);
    EXPECT_EQ(aliasFirst.rows(), (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Beta"),
                                                     row("0A1B7777", "Gamma")}));
}

TEST(Optimiser, ABlockWhoseNamesAreAllKnownDisappears) {
    DatabaseTable t(DbType::Uid);
    t.assign({row("0A1B0001", "Alpha"), row(" ", "Beta"), row("0A1B0002", "ALPHA"), row(" ", "beta"),
              row("0A1B0003", "Delta")});
    // Both names of the second block are known, so the whole block goes, and the count is two
    // names, not one block.
    EXPECT_EQ(OptimiseTable(t), 2);
    EXPECT_EQ(t.rows(), (std::vector<DbRow>{row("0A1B0001", "Alpha"), row(" ", "Beta"),
                                            row("0A1B0003", "Delta")}));
}

// The fast optimiser against the rule walked row by row, on random tables
// with and without rows that are neither heads nor aliases.
TEST(Optimiser, FastFormMatchesThePlainRule) {
    // A fixed seed keeps every round repeatable. Every fourth round mixes in empty and other UIDs
    // that are neither heads nor aliases, and the other rounds always start with a head.
    std::mt19937 rng(99);
    const std::vector<std::string> prefixes = {"0A1B", "0A1C", "FFFF", "0a1b"};
    const std::vector<std::string> names = {"Alpha", "alpha", "Beta", "Gamma", "Delta", "Echo", "x"};
    for (int round = 0; round < 400; ++round) {
        const bool weird = round % 4 == 3;
        std::vector<DbRow> rows;
        const int count = 1 + static_cast<int>(rng() % 60);
        for (int i = 0; i < count; ++i) {
            const int kind = static_cast<int>(rng() % 10);
            std::string uid;
            if (kind < 4 || (i == 0 && !weird)) {
                uid = prefixes[rng() % prefixes.size()] + std::to_string(rng() % 100);
            } else if (weird && kind == 9) {
                uid = rng() % 2 ? "" : "  x";
            } else {
                uid = " ";
            }
            rows.push_back(row(uid, names[rng() % names.size()]));
        }
        std::vector<DbRow> expected = rows;
        // The plain rule runs on a copy, and the table must match both its rows and its count.
        const int plainRemoved = OptimiseRowsPlain(expected);
        DatabaseTable t(DbType::Uid);
        t.assign(rows);
        EXPECT_EQ(OptimiseTable(t), plainRemoved) << "round " << round;
        EXPECT_EQ(t.rows(), expected) << "round " << round;
    }
}

TEST(Optimiser, BlocksOfMoreThan101NamesCompareTheFirst101) {
    DatabaseTable t(DbType::Uid);
    std::vector<DbRow> rows{row("0A1B0001", "n0")};
    for (int i = 1; i < 103; ++i) rows.push_back(row(" ", "n" + std::to_string(i)));
    rows.push_back(row("0A1B0002", "n100"));
    rows.push_back(row(" ", "n101"));
    t.assign(rows);
    // The first block holds n0 to n102, but only n0 to n100 are compared, so n100 goes and n101,
    // the 102nd name, stays as the new head name.
    EXPECT_EQ(OptimiseTable(t), 1);
    EXPECT_EQ(t.rows().back(), row("0A1B0002", "n101"));
}

class OptimiseDatabasesTest : public test::DatabaseFixture {};

TEST_F(OptimiseDatabasesTest, OnlyCheckedGamesAndOnlyUidLists) {
    ready();
    for (int g : {kZH, kCCG}) {
        db->table(g, DbType::Uid)->assign({row("0A1B0001", "A"), row("0A1B0002", "A")});
        db->table(g, DbType::MapHacker)->assign({row("0A1B0001", "A"), row("0A1B0002", "A")});
    }
    ticked[kCCG] = false;
    // Only the ticked ZH game's UID list is optimised: one A goes there, while the CCG UID list
    // and the ZH MapHacker list keep both rows.
    EXPECT_EQ(OptimiseDatabases(*db), 1);
    EXPECT_EQ(ui.messages.back(), "Removed 1 aliases");
    EXPECT_EQ(db->table(kCCG, DbType::Uid)->rowCount(), 2u);
    EXPECT_EQ(db->table(kZH, DbType::MapHacker)->rowCount(), 2u);
}

}  // namespace
}  // namespace vx
