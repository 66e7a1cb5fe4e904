/*
 * Checks DatabaseTable against plain vector operations and pins the matching rules of its findRow
 * search.
 */
#include "databases/DatabaseTable.h"

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "support/PlainDatabaseRules.h"

namespace vx {
namespace {

using test::row;

TEST(DatabaseTable, ManyInsertsKeepOrderAndIndexes) {
    DatabaseTable t(DbType::Uid);
    std::vector<DbRow> plain;
    for (int i = 0; i < 3000; ++i) {
        const DbRow r = row(i % 3 == 0 ? "0A" + std::to_string(i) : " ", "n" + std::to_string(i));
        // Positions run from 0 to the current size, so some inserts append. For example, i = 1
        // gives 7919 % 2 = 1, the end of a one-row table, and i = 2 gives 15838 % 3 = 1.
        const std::size_t at = (static_cast<std::size_t>(i) * 7919u) % (plain.size() + 1);
        t.insertRow(at, r);
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(at), r);
    }
    ASSERT_EQ(t.rows(), plain);
    for (int i = 0; i < 1000; ++i) {
        const std::size_t at = (static_cast<std::size_t>(i) * 104729u) % plain.size();
        t.deleteRow(at);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
    }
    ASSERT_EQ(t.rows(), plain);
    for (int i = 0; i < 3000; i += 3) {
        const std::string uid = "0A" + std::to_string(i);
        // Each UID is unique, so a whole-cell search from row 0 finds its row, or gives -1 once
        // that row was deleted; findUpperUid must give the same index or nothing.
        const long expected = test::plain::findRow(plain, 0, 0, 0, false, uid);
        const auto found = t.findUpperUid(uid);
        EXPECT_EQ(found ? static_cast<long>(*found) : -1L, expected) << uid;
    }
}

TEST(DatabaseTable, FindRowRules) {
    DatabaseTable t(DbType::Special);
    // As these cases show, the arguments are: the column (0 UID, 1 name, 2 description), the first
    // row searched, the number of leading characters searched (0 for the whole cell), a part or
    // whole-cell match, and the text. Both modes ignore case, and a start past the last row gives
    // -1.
    t.assign({row("0A1B2C3D", "Alpha", "one"), row(" ", "Bravo", "two"), row("0A1B9999", "Charlie", "x")});
    EXPECT_EQ(t.findRow(1, 0, 0, true, "RAV"), 1);
    EXPECT_EQ(t.findRow(1, 0, 0, false, "BRAVO"), 1);
    EXPECT_EQ(t.findRow(0, 0, 4, true, "0A1B"), 0);
    EXPECT_EQ(t.findRow(0, 1, 4, true, "0A1B"), 2);
    EXPECT_EQ(t.findRow(0, 0, 4, true, "2C3D"), -1);  // only the first four characters
    EXPECT_EQ(t.findRow(2, 0, 0, false, "TWO"), 1);
    EXPECT_EQ(t.findRow(1, 3, 0, true, "A"), -1);
}

}  // namespace
}  // namespace vx
