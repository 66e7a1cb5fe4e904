#include "databases/PlayerDatabases.h"

#include <gtest/gtest.h>

#include "databases/DatabaseFixture.h"
#include "databases/DatabaseXml.h"

namespace vx {
namespace {

using test::row;

class PlayerDatabasesTest : public test::DatabaseFixture {};

constexpr const char* kZhUid = "Databases/ZH/UID.xml";

TEST_F(PlayerDatabasesTest, LoadsFilesAndRemembersTheirSize) {
    put(kZhUid, "<?xml version=\"1.0\"?><UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1><Plr2>Alf</Plr2></ID1>"
                "<ID2>0A1B9999<Plr1>Bob</Plr1></ID2></UID>");
    ready();
    EXPECT_TRUE(db->loaded());
    const DatabaseTable& t = *db->table(kZH, DbType::Uid);
    EXPECT_EQ(t.rows(), (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Alf"), row("0A1B9999", "Bob")}));
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "UID")), 3);
    EXPECT_TRUE(db->inUse(kZH));
    EXPECT_FALSE(t.modified);
    // Missing files: in use, nothing loaded.
    EXPECT_EQ(db->loadTable(kCCG, DbType::Uid), -1);
    EXPECT_TRUE(db->inUse(kCCG));
}

TEST_F(PlayerDatabasesTest, EmptyFilesKeepTheRememberedRowsBelowThree) {
    put(kZhUid, "<UID></UID>");
    settings.set(keys::databaseSize("ZH", "UID"), 2);
    EXPECT_EQ(db->loadTable(kZH, DbType::Uid), 0);
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 2u);
    settings.set(keys::databaseSize("ZH", "UID"), 7);
    EXPECT_EQ(db->loadTable(kZH, DbType::Uid), 0);
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 0u);
}

TEST_F(PlayerDatabasesTest, SavesWithABackupOnlyWhatChanged) {
    ready();
    ASSERT_EQ(db->addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, DbTypeColour(DbType::Uid)), 1);
    db->saveAll();
    const std::string first = file(kZhUid);
    EXPECT_NE(first.find("<ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Databases/ZH/UID_backup.xml"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Databases/ZH/MH.xml"));  // unchanged
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Database folder was not found. Creating..."});
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "UID")), 1);

    db->addPlayer("Beta", "0B000001", kZH, DbType::Uid, kNoColour);
    db->saveAll();
    EXPECT_EQ(file("Databases/ZH/UID_backup.xml"), first);
    EXPECT_NE(file(kZhUid).find("Beta"), std::string::npos);
}

TEST_F(PlayerDatabasesTest, NothingIsSavedBeforeLoadingOrWithDatabasesOff) {
    db->setInUse(kZH, true);
    db->addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour);
    db->saveAll();
    EXPECT_FALSE(std::filesystem::exists(home.path() / kZhUid));
    ready();
    db->setDatabasesOff(true);
    db->addPlayer("Beta", "0B1B2C3D", kZH, DbType::Uid, kNoColour);
    db->saveAll();
    EXPECT_FALSE(std::filesystem::exists(home.path() / kZhUid));
}

TEST_F(PlayerDatabasesTest, AnUncheckedGameIsNeverInUseWhateverFilesItHas) {
    // UID.xml present, SPEC.xml missing: the last load must not leave it in use.
    put(kZhUid, "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></UID>");
    ticked[kZH] = false;
    ready();
    EXPECT_FALSE(db->inUse(kZH));
    EXPECT_EQ(db->addPlayer("Beta", "0B1B2C3D", kZH, DbType::Uid, kNoColour), 0);
    db->saveAll();
    EXPECT_EQ(file(kZhUid), "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></UID>");
    EXPECT_TRUE(db->showsDisabledNotice(kZH));
    EXPECT_FALSE(db->showsDisabledNotice(kCCG));
}

TEST_F(PlayerDatabasesTest, RejectedFilesAreNeverOverwritten) {
    const std::string damaged = "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1><ID2/></UID>";
    const std::string otherRoot = "<MH><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></MH>";
    put(kZhUid, damaged);
    put("Databases/CCG/UID.xml", otherRoot);
    ready();
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_EQ(ui.errors[0], "Invaild Database XML file!(" + (home.path() / kZhUid).string() +
                                ")\r\nUID = 0A1B2C3D; Player Name = Alpha\r\nTry Opening File and try "
                                "to find such player. Any Field must not include only spaces!");
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 0u);
    EXPECT_EQ(db->loadTable(kCCG, DbType::Uid), -1);
    for (int g : {kZH, kCCG}) {
        db->addPlayer("Beta", "0B1B2C3D", g, DbType::Uid, kNoColour);
    }
    db->saveAll();
    db->saveAll();
    EXPECT_EQ(file(kZhUid), damaged);
    EXPECT_EQ(file("Databases/CCG/UID.xml"), otherRoot);
}

TEST_F(PlayerDatabasesTest, UnparsableFilesNameNothingRead) {
    put(kZhUid, "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1>");
    ready();
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("\r\nUID = ; Player Name = \r\n"), std::string::npos);
}

TEST_F(PlayerDatabasesTest, SaveFailureReportsAndKeepsTheChange) {
    ready();
    db->addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour);
    put("Databases/ZH", "a file where the game's folder goes");
    db->saveAll();
    ASSERT_FALSE(ui.errors.empty());
    EXPECT_EQ(ui.errors.back(), "Can't create " + (home.path() / kZhUid).string() +
                                    " file. Make sure you have such permission.");
    EXPECT_TRUE(db->table(kZH, DbType::Uid)->modified);
}

TEST_F(PlayerDatabasesTest, RiseOfTheWitchKingSharesTheBattleForMiddleEarthTwoLists) {
    ready();
    EXPECT_EQ(db->table(kROTWK, DbType::Uid), db->table(kBFME2, DbType::Uid));
    EXPECT_EQ(db->table(kCoH, DbType::Uid), nullptr);
    EXPECT_EQ(db->addPlayer("Elrond", "0A000001", kROTWK, DbType::Uid, kNoColour), 1);
    db->saveAll();
    EXPECT_NE(file("Databases/BFME2/UID.xml").find("Elrond"), std::string::npos);
}

TEST_F(PlayerDatabasesTest, NewVersionStartStoresEverySize) {
    ready();
    db->setNewVersionStart(true);
    db->saveAll();
    EXPECT_EQ(settings.file().read("Global", "CNC3_SPEC_Size"), "0");
    EXPECT_EQ(settings.file().read("Global", "CoH_UID_Size"), std::nullopt);
}

}  // namespace
}  // namespace vx
