/*
 * Checks the ways outside data enters a loaded store: importing an XML list, importing a
 * plain-text list of map hackers, scanning a replay folder, and taking in databases shipped in a
 * new_Databases folder. SetUp loads the store first, since merging refuses a store that was never
 * loaded.
 */
#include "databases/DatabaseImports.h"

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "databases/DatabaseMaintenance.h"
#include "support/ReplayBuilder.h"

namespace vx {
namespace {

using test::row;

class ImportTest : public test::DatabaseFixture {
protected:
    void SetUp() override { ready(); }
};

TEST_F(ImportTest, XmlImportGoesThroughTheAddRule) {
    // Known is already in the Special list with the description old.
    db->addPlayer("Known", "0A000001", kZH, DbType::Special, kNoColour, "old");
    put("import.xml", "<SPEC><ID1>0A000001<Plr1>Known<Desc>x</Desc></Plr1><Plr2>NewAlias</Plr2></ID1>"
                      "<ID2>00000000<Plr1>Zero</Plr1></ID2>"
                      "<ID3>0B000001<Plr1>A very long name that goes on and on<Desc></Desc></Plr1></ID3></SPEC>");
    // Two rows are added. Known keeps its old description, and only its new alias NewAlias is
    // added, with - for its absent Desc. The all-zero block is skipped, and the long name is cut
    // to its first 28 characters, keeping its empty description.
    EXPECT_EQ(ImportDatabaseXml(*db, home.path() / "import.xml", kZH, "(import.xml)"), 2);
    EXPECT_EQ(db->table(kZH, DbType::Special)->rows(),
              (std::vector<DbRow>{row("0A000001", "Known", "old"), row(" ", "NewAlias", "-"),
                                  row("0B000001", "A very long name that goes o", "")}));
}

TEST_F(ImportTest, XmlImportFailures) {
    put("other.xml", "<PLAYERS><ID1>0A<Plr1>x</Plr1></ID1></PLAYERS>");
    // An unknown root or a missing file gives -1.
    EXPECT_EQ(ImportDatabaseXml(*db, home.path() / "other.xml", kZH, ""), -1);
    EXPECT_EQ(ui.errors.back(), "Unable to determine database type. Skipping...");
    EXPECT_EQ(ImportDatabaseXml(*db, home.path() / "missing.xml", kZH, ""), -1);
    put("broken.xml", "<UID><ID1>0A000001<Plr1>First</Plr1></ID1><ID2/></UID>");
    // A file damaged after its first block still imports that block, returns 1, and reports the
    // damage with the file's path.
    EXPECT_EQ(ImportDatabaseXml(*db, home.path() / "broken.xml", kZH, ""), 1);
    EXPECT_EQ(ui.errors.back(), "Invaild Database XML file!(" + (home.path() / "broken.xml").string() + ")");
    ticked[kZH] = false;
    put("ok.xml", "<UID><ID1>0A000002<Plr1>Second</Plr1></ID1></UID>");
    // With ZH unticked through the fixture's callback, even a valid file gives -1.
    EXPECT_EQ(ImportDatabaseXml(*db, home.path() / "ok.xml", kZH, ""), -1);
}

TEST_F(ImportTest, TextImportIntoTheMapHackerList) {
    put("mh.txt", "Orphan\n"
                  "Alpha\t0A1B2C3D\n"
                  "Beta\n"
                  "ALPHA\t0a1b2c3d\n"
                  "-Gamma\t0B000001\n"
                  "-\t0C000001\n"
                  "Delta\t \n"
                  "\t0D000001\n");
    // Read line by line. A name with no UID before any head keeps an empty UID, and a later name
    // with no UID, or a blank one, becomes an alias of the last head. ALPHA with the lower-case
    // UID repeats Alpha's entry up to case and is skipped. A leading - is dropped from a name, and
    // a line whose name is then empty, or that has no name, is skipped; five rows result.
    EXPECT_EQ(ImportMapHackerText(*db, home.path() / "mh.txt", kZH), 5);
    EXPECT_EQ(db->table(kZH, DbType::MapHacker)->rows(),
              (std::vector<DbRow>{row("", "Orphan"), row("0A1B2C3D", "Alpha"), row(" ", "Beta"),
                                  row("0B000001", "Gamma"), row(" ", "Delta")}));
    EXPECT_TRUE(db->table(kZH, DbType::MapHacker)->modified);
    std::string error;
    // A missing file adds nothing and fills the optional error text.
    EXPECT_EQ(ImportMapHackerText(*db, home.path() / "none.txt", kZH, &error), 0);
    EXPECT_FALSE(error.empty());
}

TEST_F(ImportTest, FolderScanReadsReplaysDepthFirstForEachDatabaseGame) {
    using test::SageMagic;
    using test::SageReplayBuilder;
    using test::SageSlot;
    // The replay reader files the players it finds into this store.
    replay.databases = db.get();
    put("replays/a.rep", SageReplayBuilder(SageMagic::Generals)
                             .withSlots({SageSlot::human("Scanned", 1, 2, -1, "0A0A0A0A")})
                             .build());
    put("replays/sub/b.CNC3Replay", SageReplayBuilder(SageMagic::Cnc3).build());
    put("replays/sub/notes.txt", "not a replay");
    // The .rep file is read for two database games, the CNC3 file for one, and the text file is
    // ignored. The Generals replay's human player lands in ZH's UID list.
    EXPECT_EQ(ScanReplayFolder(*db, replay, home.path() / "replays"), 3);  // a.rep counts twice
    EXPECT_EQ(ui.messages.back(), "Done (processed 3 files)");
    EXPECT_EQ(db->table(kZH, DbType::Uid)->row(0).name, "Scanned");
    EXPECT_EQ(db->table(kCNC3, DbType::Uid)->rowCount(), 2u);
}

TEST_F(ImportTest, ShippedDatabasesAreMergedOrMovedIntoPlace) {
    put("new_Databases/ZH/UID.xml", "<UID><ID1>0A000001<Plr1>Shipped</Plr1></ID1></UID>");
    put("new_Databases/ZH/MH.xml", "<SPEC><ID1>0A000002<Plr1>Other</Plr1></ID1></SPEC>");
    // The MH file's SPEC root decides its list, and the shipped folder is removed once merged.
    EXPECT_EQ(MergeShippedDatabases(*db), 2);  // the MH file holds a special list
    EXPECT_EQ(ui.messages.back(), "Done (Added: 2)");
    EXPECT_FALSE(std::filesystem::exists(NewDatabasesFolder(*db)));

    test::TempDir fresh;
    fresh.write("new_Databases/CCG/SPEC.xml", "<SPEC/>");
    Settings freshSettings(fresh.path() / "Options.ini", WithTrailingSeparator(fresh.path()));
    PlayerDatabases store(games, freshSettings, WithTrailingSeparator(fresh.path()), [](int) { return true; });
    // Moving needs no loaded store: the file lands under Databases, and the new_Databases folder
    // goes.
    ASSERT_TRUE(MoveShippedDatabases(store));
    EXPECT_EQ(test::readFile(fresh.path() / "Databases/CCG/SPEC.xml"), "<SPEC/>");
    EXPECT_FALSE(std::filesystem::exists(fresh.path() / "new_Databases"));

    PlayerDatabases notLoaded(games, freshSettings, WithTrailingSeparator(fresh.path()), [](int) { return true; });
    notLoaded.setUi(&ui);
    // A store that was never loaded refuses to merge and says so through the hook set just before.
    EXPECT_EQ(MergeShippedDatabases(notLoaded), -1);
    EXPECT_EQ(ui.messages.back(), "Databases not loaded");
}

}  // namespace
}  // namespace vx
