/*
 * Tests the store of per-game player lists kept as XML files under the fixture's home folder. Each
 * test seeds files with put, lets the fixture load them through ready or restart, and drives the
 * store with addPlayer, loadTable, saveAll and the job calls. It then checks the rows, the files
 * on disk, the sizes remembered in settings and the messages the fixture's ui collected. A save
 * goes through named steps: the temporary file is written, the backup is linked and replaced, and
 * then the file is replaced. The kill test stops a forked child at each of these steps. Jobs hand
 * out a working copy with beginJob and fold it back in with endJob.
 */
#include "databases/PlayerDatabases.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/IniFile.h"
#include "databases/DatabaseFixture.h"
#include "databases/DatabaseXml.h"

namespace vx {
namespace {

using test::row;

class PlayerDatabasesTest : public test::DatabaseFixture {};

// Relative path of Zero Hour's UID list; its backup UID_backup.xml sits beside it in the same
// folder.
constexpr const char* kZhUid = "Databases/ZH/UID.xml";

TEST_F(PlayerDatabasesTest, LoadsFilesAndRemembersTheirSize) {
    // The second ID has no alias, but the first carries Plr2 with no UID of its own, so two IDs
    // load as three rows: the alias follows its owner with UID " ".
    put(kZhUid, "<?xml version=\"1.0\"?><UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1><Plr2>Alf</Plr2></ID1>"
                "<ID2>0A1B9999<Plr1>Bob</Plr1></ID2></UID>");
    ready();
    EXPECT_TRUE(db->loaded());
    const DatabaseTable& t = *db->table(kZH, DbType::Uid);
    EXPECT_EQ(t.rows(), (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Alf"), row("0A1B9999", "Bob")}));
    // The remembered size counts rows (3), not ID elements (2).
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "UID")), 3);
    EXPECT_TRUE(db->inUse(kZH));
    // A plain load leaves the table unmodified, so a save has nothing to rewrite for it.
    EXPECT_FALSE(t.modified);
    // Missing files: in use, nothing loaded.
    EXPECT_EQ(db->loadTable(kCCG, DbType::Uid), -1);
    EXPECT_TRUE(db->inUse(kCCG));
}

TEST_F(PlayerDatabasesTest, EmptyFilesKeepTheRememberedRowsBelowThree) {
    put(kZhUid, "<UID></UID>");
    settings.set(keys::databaseSize("ZH", "UID"), 2);
    EXPECT_EQ(db->loadTable(kZH, DbType::Uid), 0);
    // The file itself has no rows, so both counts here depend only on the remembered size: 2 gives
    // two rows, 7 gives none, and loadTable returns 0 either way.
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 2u);
    settings.set(keys::databaseSize("ZH", "UID"), 7);
    EXPECT_EQ(db->loadTable(kZH, DbType::Uid), 0);
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 0u);
}

TEST_F(PlayerDatabasesTest, SavesWithABackupOnlyWhatChanged) {
    ready();
    // addPlayer returns 1 when it adds a row; elsewhere in this file a refused or held-back add
    // returns 0.
    ASSERT_EQ(db->addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, DbTypeColour(DbType::Uid)), 1);
    db->saveAll();
    const std::string first = file(kZhUid);
    EXPECT_NE(first.find("<ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1>"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Databases/ZH/UID_backup.xml"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "Databases/ZH/MH.xml"));  // unchanged
    // The program's own folder is made without a warning.
    EXPECT_TRUE(ui.warnings.empty());
    // After the save the remembered size is the one row just written.
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "UID")), 1);

    db->addPlayer("Beta", "0B000001", kZH, DbType::Uid, kNoColour);
    db->saveAll();
    // The backup holds the bytes of the previous save, so it always trails the file by one save.
    EXPECT_EQ(file("Databases/ZH/UID_backup.xml"), first);
    EXPECT_NE(file(kZhUid).find("Beta"), std::string::npos);
}

// A save killed at any of its steps leaves a folder from which the next
// start loads every row of before or every row of after, never fewer.
TEST_F(PlayerDatabasesTest, ASaveKilledAtAnyStepLosesNoRows) {
    std::string before = "<UID>";
    for (int i = 1; i <= 500; ++i) {
        char uid[9];
        // With i = 500 the UID is 0A0001F4; eight hex digits plus the terminator fill uid[9]
        // exactly.
        std::snprintf(uid, sizeof uid, "0A%06X", i);
        before += std::string("<ID") + std::to_string(i) + ">" + uid + "<Plr1>P" + std::to_string(i) + "</Plr1></ID" +
                  std::to_string(i) + ">";
    }
    before += "</UID>";
    // Each of these is tried in turn as the point where the save dies.
    const SaveStep steps[] = {SaveStep::TemporaryWritten, SaveStep::BackupLinked, SaveStep::BackupReplaced,
                              SaveStep::FileReplaced};
    for (int round = 0; round < 2; ++round) {  // without, then with, an earlier backup
        for (SaveStep step : steps) {
            // Each case starts from a fresh folder, so files left by an earlier kill cannot leak
            // into it.
            std::filesystem::remove_all(home.path() / "Databases");
            put(kZhUid, before);
            if (round == 1) put("Databases/ZH/UID_backup.xml", before);
            // The save runs in a forked child so that _exit can stop it mid-way without ending the
            // test process; the parent then loads whatever the child left on disk.
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                restart();
                db->addPlayer("New", "0B000001", kZH, DbType::Uid, kNoColour);
                db->setSaveStepHook([step](SaveStep s) {
                    if (s == step) ::_exit(9);  // killed here: no clean-up runs
                });
                db->saveAll();
                ::_exit(0);
            }
            int status = 0;
            ::waitpid(child, &status, 0);
            // Both the killed path (exit 9) and the finished path (exit 0) are normal exits; only
            // a crash fails here.
            ASSERT_TRUE(WIFEXITED(status));
            restart();
            const std::size_t rows = db->table(kZH, DbType::Uid)->rowCount();
            // 500 means the old contents survived and 501 the new; any other count means rows were
            // lost or doubled.
            EXPECT_TRUE(rows == 500 || rows == 501) << "step " << static_cast<int>(step) << ": " << rows;
            // And the save after that still keeps a complete backup.
            db->addPlayer("Later", "0C000001", kZH, DbType::Uid, kNoColour);
            // saveAll reports success with true, so a complete save must still be possible from
            // whatever state the kill left.
            ASSERT_TRUE(db->saveAll());
            restart();
            // At least rows + 1, because Later was added on top of what was loaded.
            EXPECT_GE(db->table(kZH, DbType::Uid)->rowCount(), rows + 1);
            const XmlReadResult backup = ReadDatabaseXml(home.path() / "Databases/ZH/UID_backup.xml", DbType::Uid);
            ASSERT_TRUE(backup);
            // Whatever step was killed, the backup must end up holding at least the original 500
            // rows.
            EXPECT_GE(backup.rows.size(), 500u);
        }
    }
}

TEST_F(PlayerDatabasesTest, AMissingOrDamagedFileFallsBackToItsBackupAndKeepsIt) {
    const std::string good =
        "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1><Plr2>Alf</Plr2></ID1><ID2>0B1B2C3D<Plr1>Bravo</Plr1></ID2></UID>";
    struct Case {
        const char* name;
        bool mainThere;
        const char* main;
    };
    // With mainThere false no UID.xml exists at all; the damaged case writes a file cut off in the
    // middle of an ID.
    const Case cases[] = {{"missing", false, ""}, {"damaged", true, "<UID><ID1>0A1B"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(home.path() / "Databases");
        ui.warnings.clear();
        ui.errors.clear();
        if (c.mainThere) put(kZhUid, c.main);
        put("Databases/ZH/UID_backup.xml", good);
        restart();
        EXPECT_EQ(db->table(kZH, DbType::Uid)->rows(),
                  (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row(" ", "Alf"), row("0B1B2C3D", "Bravo")}))
            << c.name;
        ASSERT_EQ(ui.warnings.size(), 1u) << c.name;
        // The count of 3 includes the Plr2 alias as a row of its own.
        EXPECT_NE(ui.warnings[0].find("UID_backup.xml was loaded instead (3 names)"), std::string::npos);
        // The table's look-ups know the rows it was loaded with.
        EXPECT_EQ(db->addPlayer("Alf", "0A1B2C3D", kZH, DbType::Uid, kNoColour), 0) << c.name;
        EXPECT_FALSE(db->table(kZH, DbType::Uid)->modified) << c.name;
        EXPECT_EQ(ui.errors.size(), c.mainThere ? 1u : 0u) << c.name;  // the damaged file is still reported
        // The next save writes the file and leaves the backup, the last
        // complete copy before it, alone.
        db->addPlayer("Beta", "0B000001", kZH, DbType::Uid, kNoColour);
        ASSERT_TRUE(db->saveAll());
        EXPECT_EQ(file("Databases/ZH/UID_backup.xml"), good) << c.name;
        EXPECT_NE(file(kZhUid).find("Beta"), std::string::npos) << c.name;
        // From then on the backup follows the file again.
        db->addPlayer("Gamma", "0C000001", kZH, DbType::Uid, kNoColour);
        ASSERT_TRUE(db->saveAll());
        EXPECT_NE(file("Databases/ZH/UID_backup.xml").find("Beta"), std::string::npos) << c.name;
    }
}

TEST_F(PlayerDatabasesTest, APipeInADatabaseFilesPlaceIsNeverWaitedOn) {
    std::filesystem::create_directories(home.path() / "Databases/ZH");
    // A named pipe stands where UID.xml is expected; opening it for reading with no writer would
    // block.
    ASSERT_EQ(::mkfifo((home.path() / kZhUid).c_str(), 0600), 0);
    ready();  // would hang if the pipe were opened for reading
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 1u);
    db->addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour);
    ASSERT_TRUE(db->saveAll());
    // Reading back text that contains Alpha shows the save put an ordinary file where the pipe
    // was.
    EXPECT_NE(file(kZhUid).find("Alpha"), std::string::npos);
}

// There are two guards on saving: before any load, even a game set in use by hand is not written,
// and after loading, setDatabasesOff stops the save.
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
    // ZH is unchecked in the fixture's ticked map before the load, even though its UID file is
    // present.
    ticked[kZH] = false;
    ready();
    EXPECT_FALSE(db->inUse(kZH));
    // The add is refused with 0, and the file is later found byte for byte as it was seeded.
    EXPECT_EQ(db->addPlayer("Beta", "0B1B2C3D", kZH, DbType::Uid, kNoColour), 0);
    db->saveAll();
    EXPECT_EQ(file(kZhUid), "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></UID>");
    // The disabled notice is shown for the unchecked ZH but not for CCG.
    EXPECT_TRUE(db->showsDisabledNotice(kZH));
    EXPECT_FALSE(db->showsDisabledNotice(kCCG));
}

// One file has an empty ID element and another has an MH root in a UID slot. Both are refused on
// load and neither is written, even after rows are added and saveAll runs twice.
TEST_F(PlayerDatabasesTest, RejectedFilesAreNeverOverwritten) {
    const std::string damaged = "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1><ID2/></UID>";
    const std::string otherRoot = "<MH><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></MH>";
    put(kZhUid, damaged);
    put("Databases/CCG/UID.xml", otherRoot);
    ready();
    ASSERT_EQ(ui.errors.size(), 1u);
    // The message names the path and the last entry read before the fault, 0A1B2C3D with Alpha.
    EXPECT_EQ(ui.errors[0], "Invaild Database XML file!(" + (home.path() / kZhUid).string() +
                                ")\r\nUID = 0A1B2C3D; Player Name = Alpha\r\nTry Opening File and try "
                                "to find such player. Any Field must not include only spaces!");
    EXPECT_EQ(db->table(kZH, DbType::Uid)->rowCount(), 0u);
    // The wrong-root file gives -1 from loadTable, as a missing file does, and adds no second
    // error.
    EXPECT_EQ(db->loadTable(kCCG, DbType::Uid), -1);
    for (int g : {kZH, kCCG}) {
        db->addPlayer("Beta", "0B1B2C3D", g, DbType::Uid, kNoColour);
    }
    db->saveAll();
    db->saveAll();
    EXPECT_EQ(file(kZhUid), damaged);
    EXPECT_EQ(file("Databases/CCG/UID.xml"), otherRoot);
}

// When the XML does not parse at all, the error keeps its UID and name slots, both empty.
TEST_F(PlayerDatabasesTest, UnparsableFilesNameNothingRead) {
    put(kZhUid, "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1>");
    ready();
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("\r\nUID = ; Player Name = \r\n"), std::string::npos);
}

// A plain file at Databases/ZH stops the folder from being made, so the save fails, and the table
// stays modified with its row still pending.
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

// ROTWK and BFME2 return one and the same table pointer, so a row added under ROTWK lands in
// BFME2/UID.xml; CoH has no UID table at all.
TEST_F(PlayerDatabasesTest, RiseOfTheWitchKingSharesTheBattleForMiddleEarthTwoLists) {
    ready();
    EXPECT_EQ(db->table(kROTWK, DbType::Uid), db->table(kBFME2, DbType::Uid));
    EXPECT_EQ(db->table(kCoH, DbType::Uid), nullptr);
    EXPECT_EQ(db->addPlayer("Elrond", "0A000001", kROTWK, DbType::Uid, kNoColour), 1);
    db->saveAll();
    EXPECT_NE(file("Databases/BFME2/UID.xml").find("Elrond"), std::string::npos);
}

// With the new-version flag the save stores a size even for an empty CNC3 SPEC table (0), while
// CoH, which has no UID table, gets no key.
TEST_F(PlayerDatabasesTest, NewVersionStartStoresEverySize) {
    ready();
    db->setNewVersionStart(true);
    db->saveAll();
    EXPECT_EQ(IniFile(settings.path()).read("Global", "CNC3_SPEC_Size"), "0");
    EXPECT_EQ(IniFile(settings.path()).read("Global", "CoH_UID_Size"), std::nullopt);
}

}  // namespace
}  // namespace vx

namespace vx {
namespace {

// A job works on a copy: the program's tables stay whole and untouched until
// the job ends, the add rule's writes meanwhile wait and are made after, and
// the table objects stay the ones the windows show.
TEST_F(PlayerDatabasesTest, AJobWorksOnACopyAndItsResultLandsWithTheWritesThatWaited) {
    put(kZhUid, "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1></UID>");
    ready();
    // std::as_const selects the const table() overload; the pointer is kept so the test can check
    // later that endJob keeps the same object.
    const DatabaseTable* shown = std::as_const(*db).table(kZH, DbType::Uid);
    // While the working copy is out the store is busy, and a second beginJob returns null.
    std::shared_ptr<PlayerDatabases> working = db->beginJob();
    ASSERT_TRUE(working);
    EXPECT_TRUE(db->busy());
    EXPECT_EQ(db->beginJob(), nullptr);  // one job at a time
    EXPECT_EQ(working->addPlayer("Bravo", "0B000001", kZH, DbType::Uid, kNoColour), 1);
    EXPECT_EQ(shown->rowCount(), 1u);  // the program's table is not the job's
    // The untouched Special table is the same object in the copy and in the store.
    EXPECT_EQ(std::as_const(*working).table(kZH, DbType::Special), std::as_const(*db).table(kZH, DbType::Special));
    EXPECT_EQ(db->addPlayer("Charlie", "0C000001", kZH, DbType::Uid, kNoColour), 0);  // waits
    EXPECT_EQ(shown->rowCount(), 1u);

    // endJob with true brings in the job's Bravo, then applies the waiting Charlie, and returns
    // the games whose tables changed, here only ZH.
    const std::vector<int> changed = db->endJob(std::move(working), true);
    EXPECT_EQ(changed, std::vector<int>{kZH});
    EXPECT_FALSE(db->busy());
    // The rows are replaced inside the existing object, so windows that hold this pointer still
    // show the right table.
    EXPECT_EQ(std::as_const(*db).table(kZH, DbType::Uid), shown);
    EXPECT_EQ(shown->rows(), (std::vector<DbRow>{row("0A1B2C3D", "Alpha"), row("0B000001", "Bravo"),
                                                 row("0C000001", "Charlie")}));
    EXPECT_TRUE(shown->modified);
}

TEST_F(PlayerDatabasesTest, AFailedJobLeavesTheTablesAsTheyWereButNotTheWaitingWrites) {
    ready();
    std::shared_ptr<PlayerDatabases> working = db->beginJob();
    working->addPlayer("Bravo", "0B000001", kZH, DbType::Uid, kNoColour);
    db->addPlayer("Charlie", "0C000001", kZH, DbType::Uid, kNoColour);
    // With false the job's Bravo is dropped, but the held-back Charlie is still written.
    db->endJob(std::move(working), false);
    EXPECT_EQ(std::as_const(*db).table(kZH, DbType::Uid)->rows(),
              (std::vector<DbRow>{row("0C000001", "Charlie")}));
}

// The counts from the working copy's loadTables stay out of settings until endJob with true stores
// them, here 2 for two IDs.
TEST_F(PlayerDatabasesTest, AJobsSizesReachTheSettingsOnlyAtItsEnd) {
    put(kZhUid, "<UID><ID1>0A1B2C3D<Plr1>Alpha</Plr1></ID1><ID2>0A1B2C3E<Plr1>Bob</Plr1></ID2></UID>");
    std::shared_ptr<PlayerDatabases> working = db->beginJob();
    working->loadTables(NoWork());
    EXPECT_NE(settings.get(keys::databaseSize("ZH", "UID")), 2);
    db->endJob(std::move(working), true);
    EXPECT_EQ(settings.get(keys::databaseSize("ZH", "UID")), 2);
    EXPECT_EQ(std::as_const(*db).table(kZH, DbType::Uid)->rowCount(), 2u);
}

}  // namespace
}  // namespace vx
