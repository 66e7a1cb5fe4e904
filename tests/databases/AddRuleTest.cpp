/*
 * Tests addPlayer, the rule that files a name and identity into a game's table, together with
 * isOnList and lookup. Rows form blocks: a head row holds the identity, and alias rows below it
 * hold " ". SetUp readies the fixture's db, and add() files into kZH with the colour of the type.
 * The last test runs the indexed rules and the plain-scan rules through the same random edits and
 * requires equal results.
 */
#include <random>

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "replays/ReadOptions.h"
#include "replays/ReplaySummary.h"
#include "support/PlainDatabaseRules.h"

namespace vx {
namespace {

using test::row;

class AddRuleTest : public test::DatabaseFixture {
protected:
    void SetUp() override { ready(); }
    DatabaseTable& uid() { return *db->table(kZH, DbType::Uid); }
    // Returns addPlayer's result, which these tests read as 1 when a row was filed and 0 when not.
    // desc defaults to empty.
    int add(const std::string& name, const std::string& id, DbType type = DbType::Uid,
            const std::string& desc = {}) {
        return db->addPlayer(name, id, kZH, type, DbTypeColour(type), desc);
    }
};

TEST_F(AddRuleTest, InvalidIdentitiesAddNothing) {
    // Refused are all zeros, a lone zero, empty text, non-hex text, an embedded space and
    // seventeen digits.
    for (const char* bad : {"00000000", "0", "", "XYZ", "0A1B 2C3D", "12345678901234567"}) {
        EXPECT_EQ(add("Alpha", bad), 0) << bad;
    }
    EXPECT_EQ(uid().rowCount(), 0u);
    EXPECT_EQ(add("Alpha", "abcdef01"), 1);  // either case
}

TEST_F(AddRuleTest, DynamicDuplicatesAreNotFiledAgain) {
    ASSERT_EQ(add("ALPHA", "0A1B9999"), 1);
    // The first four digits match 0A1B9999 and the name matches ALPHA without case, so nothing is
    // filed. 0A2B differs in those four digits.
    EXPECT_EQ(add("Alpha", "0A1B2C3D"), 0);  // same network, same name
    EXPECT_EQ(add("Alpha", "0A2B2C3D"), 1);  // other network
    EXPECT_EQ(add("   ", "0C000001"), 0);    // blank name
    // The lists have no dynamic rule.
    EXPECT_EQ(add("Alpha", "0A1B9999", DbType::MapHacker), 1);
    EXPECT_EQ(add("Alpha", "0A1B2C3D", DbType::MapHacker), 1);
}

TEST_F(AddRuleTest, NewNamesGoBelowTheHeadOrToTheEndOfTheLastBlock) {
    add("Alpha", "0A000001");
    add("Bravo", "0B000001");
    add("Charlie", "0A000001");  // known identity, not the last block: below its head
    add("Delta", "0A000001");
    add("Echo", "0B000001");     // the last block: at the end
    add("Alpha", "0A000001");    // known name
    // Alpha heads 0A000001 and Bravo heads 0B000001. Charlie joins the 0A block, which is not
    // last, so it goes right below the head, and Delta then takes that place ahead of Charlie.
    // Echo joins the last block and goes to its end. The repeated Alpha adds nothing.
    EXPECT_EQ(uid().rows(), (std::vector<DbRow>{row("0A000001", "Alpha"), row(" ", "Delta"),
                                                row(" ", "Charlie"), row("0B000001", "Bravo"),
                                                row(" ", "Echo")}));
    // New rows take the colour passed to addPlayer, and the table is flagged as modified.
    EXPECT_EQ(uid().row(1).colour, DbTypeColour(DbType::Uid));
    EXPECT_TRUE(uid().modified);
}

TEST_F(AddRuleTest, SpecialListAliasesCarryTheirDescription) {
    add("Alpha", "0A000001", DbType::Special, "cheater");
    add("Alias", "0A000001", DbType::Special, "-");
    EXPECT_EQ(db->table(kZH, DbType::Special)->rows(),
              (std::vector<DbRow>{row("0A000001", "Alpha", "cheater"), row(" ", "Alias", "-")}));
}

TEST_F(AddRuleTest, ReplaysFileTheirPlayersThroughTheHook) {
    add("Hacker", "0A000002", DbType::MapHacker);
    add("Friend", "0A000003", DbType::Special, "nice");
    ReplaySummary rec;
    rec.Game = kZH;
    rec.Players[0] = PlayerSlot{};
    rec.Players[0].Name = "NewName";
    rec.Players[0].Uid = "0A000002";
    // The identity matches the map hacker row even though the name differs, and MhRow records that
    // row, 0.
    EXPECT_TRUE(db->isOnList(rec, 1, DbType::MapHacker));
    EXPECT_EQ(rec.Players[0].MhRow, 0);
    rec.Players[0].Uid = "0a000003";  // the list test ignores case
    EXPECT_TRUE(db->isOnList(rec, 1, DbType::Special));
    // "0" matches no row.
    rec.Players[0].Uid = "0";
    EXPECT_FALSE(db->isOnList(rec, 1, DbType::Special));
    rec.Game = kCoH;  // no lists at all
    rec.Players[0].Uid = "0A000002";
    EXPECT_FALSE(db->isOnList(rec, 1, DbType::Special));
    // Of the two matches above, ui.beeps records one.
    EXPECT_EQ(ui.beeps, 1);
}

TEST_F(AddRuleTest, LookupListsExactClosestAndOtherNames) {
    add("Alpha", "0A1B2C3D");
    add("Alf", "0A1B2C3D");
    add("Closer", "0A1B2C00");
    add("Bobby", "0A1B7777");
    add("Bob", "0A1B8888");  // a substring of Bobby: not listed
    add("Far", "0B000000");
    const auto result = db->lookup("0A1B2C3D", kZH, 25);
    const UidMatches& m = result[0];
    EXPECT_EQ(m.exact, (std::vector<std::string>{"Alpha", "Alf"}));
    EXPECT_EQ(m.closest, (std::vector<std::string>{"Closer"}));
    EXPECT_EQ(m.other, (std::vector<std::string>{"Bobby"}));
    // displayText joins names with CR LF and marks the start of the closest group with @C@ and the
    // start of the other group with @O@. Far, from another network, is not listed.
    EXPECT_EQ(m.displayText(), "Alpha\r\nAlf\r\n@C@\r\nCloser\r\n@O@\r\nBobby");
    // A limit of 0 leaves only the exact names, followed by an empty @@ part.
    EXPECT_EQ(db->lookup("0A1B2C3D", kZH, 0)[0].displayText(), "Alpha\r\nAlf\r\n@@\r\n");
    // With no exact match the text starts with @@. None of the rows shares more than the four
    // network digits, so all of them fall in one group.
    EXPECT_EQ(db->lookup("0A1B5555", kZH, 25)[0].displayText(), "@@\r\nAlpha\r\nAlf\r\nCloser\r\nBobby");
    // The limit stops the lists with "...".
    const UidMatches limited = db->lookup("0A1B0000", kZH, 3)[0];
    EXPECT_EQ(limited.other, (std::vector<std::string>{"Alpha", "Alf", "Closer", "..."}));
    // Games with online player ids list exact names only.
    db->addPlayer("Online", "12345", kCNC3, DbType::Uid, kNoColour);
    db->addPlayer("Neighbour", "12346", kCNC3, DbType::Uid, kNoColour);
    EXPECT_EQ(db->lookup("12345", kCNC3, 25)[0].displayText(), "Online\r\n@@\r\n");
}

// The indexed add rule and lookup against the rules written as plain scans,
// over random sequences of adds and edits.
TEST_F(AddRuleTest, IndexedRulesMatchThePlainRules) {
    // A fixed seed gives the same sequence on every run, so a failing step can be repeated.
    std::mt19937 rng(12345);
    // The ids mix case variants, shared prefixes, zero and values that are not eight digits long,
    // so rejected and duplicate adds occur often.
    const std::vector<std::string> ids = {"0A1B2C3D", "0A1B2C00", "0A1B9999", "0A2B0000", "0a1b2c3d",
                                          "1F000001", "1F000002", "0000000F", "ABCD", "0A1B"};
    const std::vector<std::string> names = {"Alpha", "ALPHA", "Bravo", "bravo", "Charlie", "Alp",
                                            "Delta", " ", "Echo", "Al"};
    for (DbType type : {DbType::Uid, DbType::MapHacker, DbType::Special}) {
        for (int round = 0; round < 20; ++round) {
            // Each round starts from an empty kCCG table and an empty plain copy.
            DatabaseTable& table = *db->table(kCCG, type);
            table.clear();
            std::vector<DbRow> plainRows;
            for (int step = 0; step < 150; ++step) {
                const int op = static_cast<int>(rng() % 10);
                // Seven steps in ten are adds. The edits pick an existing row, so they fall back
                // to an add while the copy is empty.
                if (op < 7 || plainRows.empty()) {
                    const std::string& n = names[rng() % names.size()];
                    const std::string& u = ids[rng() % ids.size()];
                    const int fast = db->addPlayer(n, u, kCCG, type, kNoColour, "d");
                    const int slow = test::plain::addPlayer(plainRows, type, n, u, kNoColour, "d");
                    ASSERT_EQ(fast, slow);
                } else if (op == 7) {
                    const std::size_t i = rng() % plainRows.size();
                    table.deleteRow(i);
                    plainRows.erase(plainRows.begin() + static_cast<std::ptrdiff_t>(i));
                } else if (op == 8) {
                    const std::size_t i = rng() % plainRows.size();
                    // The new cell is an alias mark " " a third of the time, and otherwise an
                    // empty cell or one of the ids, half and half.
                    const std::string v = rng() % 3 == 0 ? " " : (rng() % 2 ? "" : ids[rng() % ids.size()]);
                    table.setCell(i, 0, v);
                    plainRows[i].uid = v;
                } else {
                    // The range size()+1 allows inserting after the last row.
                    const std::size_t i = rng() % (plainRows.size() + 1);
                    const DbRow r = row(rng() % 2 ? " " : ids[rng() % ids.size()], names[rng() % names.size()]);
                    table.insertRow(i, r);
                    plainRows.insert(plainRows.begin() + static_cast<std::ptrdiff_t>(i), r);
                }
                // The rows must match after every step, or the lookup comparison below would test
                // different data.
                ASSERT_EQ(table.rows(), plainRows) << "round " << round << " step " << step;
                for (const std::string& u : ids) {
                    // Builds the indexed lookup with a limit of 4. Only displayText is compared,
                    // which holds all three groups and their "..." cut-offs.
                    const UidMatches fast = [&] {
                        UidMatches m;
                        m.exact = ExactNames(table, u);
                        PrefixMatches(table, u, 4, JoinLines(m.exact), m);
                        return m;
                    }();
                    const UidMatches slow = test::plain::lookup(plainRows, u, 4, true);
                    ASSERT_EQ(fast.displayText(), slow.displayText()) << u << " step " << step;
                }
            }
        }
    }
}

}  // namespace
}  // namespace vx
