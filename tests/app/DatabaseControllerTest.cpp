// The player databases inside the main program, driven offscreen.
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <QThread>

#include <atomic>
#include <cstdio>
#include <stdexcept>

#include "AppTestSupport.h"
#include "databases/PlayerDatabases.h"
#include "databases/ui/DatabaseController.h"
#include "databases/ui/DatabaseWindow.h"
#include "support/ReplayBuilder.h"

namespace vx {

// Not a first start: the first start of a version unticks database games
// whose replay folders it cannot find.
void notFirstStart(const test::TempDir& home, const std::string& more = {}) {
    // The Statistics section gets a version, so the run is not a first start. The extra text is
    // appended after it and may open other sections, such as [Global] or [Form4].
    test::TempDir::writeTo(home.path() / "program/Options.ini", "[Statistics]\nINIVersion=9.8.7\n" + more);
}

// Each test makes its own TempDir home and ProgramRun, so the database files never carry over
// between tests.
class DatabaseControllerTest : public QObject {
    Q_OBJECT

private slots:
    void startupLoadsAndShutdownSavesWithABackup();
    void importAsksForTheGame();
    void optimiseRunsOnAWorker();
    void shippedDatabases();
    void reloadAsksAboutNextTime();
    void databaseWindowOpensOnTheEnginesGame();
    void shareAsksOnlyAfterAWrittenZip();
    void jobsAndWritesThatMeetAllLand();
    void aJobThatThrowsShowsItsErrorAndChangesNothing();
};

void DatabaseControllerTest::startupLoadsAndShutdownSavesWithABackup() {
    test::TempDir home;
    notFirstStart(home);
    const auto uid = home.path() / "program/Databases/ZH/UID.xml";
    test::TempDir::writeTo(uid, "<UID><ID1>0A000001<Plr1>Alpha</Plr1></ID1></UID>");
    {
        ProgramRun run(home);
        run.window->show();
        // The databases load after the window is shown and not during construction, so loaded() is
        // polled.
        QTRY_VERIFY(run.services.databases->loaded());
        QCOMPARE(run.services.databases->table(kZH, DbType::Uid)->rowCount(), std::size_t{1});
        // Here addPlayer returns 1. At jobsAndWritesThatMeetAllLand the same call returns 0 while
        // jobs hold the tables, yet that row still lands later.
        QCOMPARE(run.services.databases->addPlayer("Beta", "0B000001", kZH, DbType::Uid, kNoColour), 1);
        QVERIFY(run.closeFully());
    }
    // The files are read after run is destroyed. UID.xml holds the new row, and the earlier file
    // survives as UID_backup.xml with the old one.
    QVERIFY(test::readFile(uid).find("Beta") != std::string::npos);
    QVERIFY(test::readFile(uid.parent_path() / "UID_backup.xml").find("Alpha") != std::string::npos);
}

void DatabaseControllerTest::importAsksForTheGame() {
    test::TempDir home;
    notFirstStart(home);
    ProgramRun run(home, {"/nosplash"});
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    const auto file = home.write("import.xml", "<MH><ID1>0A000001<Plr1>Hacker</Plr1></ID1></MH>");
    // The answers are used in order: No for ZH, then Yes for CCG. The MH rows therefore go into
    // the CCG MapHacker table.
    run.messages.answers = {UserMessages::Answer::No, UserMessages::Answer::Yes};
    run.controller->databases().importFile(QString::fromStdString(file.string()));
    QVERIFY(run.messages.shown.contains(QStringLiteral("ask: Is this is ZH database?")));
    QVERIFY(run.messages.shown.contains(QStringLiteral("ask: Is this is CCG database?")));
    // The import is a job that owns the tables until it is done.
    QVERIFY(run.controller->databases().busy());
    QVERIFY(run.services.databases->busy());
    QTRY_VERIFY(!run.controller->databases().busy());
    QCOMPARE(run.services.databases->table(kCCG, DbType::MapHacker)->rowCount(), std::size_t{1});
    // The status message gives the count of rows the import added.
    QCOMPARE(run.window->statusMessage(), QStringLiteral("Done (Added: 1)"));
    // Cancel at the first question stops the import, so the ZH table stays empty.
    run.messages.answers = {UserMessages::Answer::Cancel};
    run.controller->databases().importFile(QString::fromStdString(file.string()));
    QCOMPARE(run.services.databases->table(kZH, DbType::MapHacker)->rowCount(), std::size_t{0});
    run.closeFully();
}

void DatabaseControllerTest::optimiseRunsOnAWorker() {
    test::TempDir home;
    notFirstStart(home);
    // The two rows differ only in the case of their names, "A" and "a". The optimise removes one
    // of them, reported as 1.
    test::TempDir::writeTo(home.path() / "program/Databases/ZH/UID.xml",
                           "<UID><ID1>0A1B0001<Plr1>A</Plr1></ID1><ID2>0A1B0002<Plr1>a</Plr1></ID2></UID>");
    ProgramRun run(home);
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    QSignalSpy finished(&run.controller->databases(), &DatabaseController::optimiseFinished);
    run.controller->databases().optimise();
    // The window is not held up: the job runs while its events go on.
    QVERIFY(run.controller->databases().busy());
    // Readers go on reading the program's tables meanwhile.
    QVERIFY(run.controller->tools().database().isEnabled());
    // std::as_const selects the const table accessor, which reads the program's tables and not a
    // job's copy; both rows are still there.
    QCOMPARE(std::as_const(*run.services.databases).table(kZH, DbType::Uid)->rowCount(), std::size_t{2});
    QVERIFY(finished.wait(10000));
    // The first argument of the first optimiseFinished signal is the number of aliases removed.
    QCOMPARE(finished.front().front().toInt(), 1);
    QCOMPARE(run.window->statusMessage(), QStringLiteral("Removed 1 aliases"));
    QVERIFY(!run.controller->databases().busy());
    QVERIFY(!run.services.databases->busy());
    run.closeFully();
}

void DatabaseControllerTest::shippedDatabases() {
    test::TempDir home;
    notFirstStart(home);
    test::TempDir::writeTo(home.path() / "program/new_Databases/ZH/UID.xml",
                           "<UID><ID1>0A000009<Plr1>Shipped</Plr1></ID1></UID>");
    {
        // No databases yet: the shipped ones are moved into place and loaded.
        ProgramRun first(home);
        first.window->show();
        QTRY_VERIFY(first.services.databases->loaded());
        QTRY_COMPARE(first.services.databases->table(kZH, DbType::Uid)->rowCount(), std::size_t{1});
        QVERIFY(!std::filesystem::exists(home.path() / "program/new_Databases"));
        first.closeFully();
    }
    test::TempDir::writeTo(home.path() / "program/new_Databases/ZH/UID.xml",
                           "<UID><ID1>0A00000A<Plr1>Newer</Plr1></ID1></UID>");
    ProgramRun later(home);
    // A second run finds new_Databases again next to existing tables. Yes to the merge question
    // adds its row to the one already there.
    later.messages.answers = {UserMessages::Answer::Yes};
    later.window->show();
    QTRY_VERIFY(later.services.databases->loaded());
    QTRY_COMPARE(later.services.databases->table(kZH, DbType::Uid)->rowCount(), std::size_t{2});
    QVERIFY(later.messages.shown.first().startsWith(
        QStringLiteral("ask: This program version comes with new databases.")));
    // The merged folder goes to the trash the program was given, never the desktop's.
    QTRY_COMPARE(later.trash.trashed.size(), std::size_t{1});
    QCOMPARE(later.trash.trashed.front(), home.path() / "program/new_Databases");
    QVERIFY(!std::filesystem::exists(home.path() / "program/new_Databases"));
    later.closeFully();
}

void DatabaseControllerTest::reloadAsksAboutNextTime() {
    test::TempDir home;
    // ZH_DatabaseInUse=0 keeps the ZH tables unused at start, which the disabled notice reflects.
    notFirstStart(home, "[Global]\nZH_DatabaseInUse=0\n");
    test::TempDir::writeTo(home.path() / "program/Databases/ZH/UID.xml",
                           "<UID><ID1>0A000001<Plr1>Alpha</Plr1></ID1></UID>");
    ProgramRun run(home);
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    QVERIFY(run.services.databases->showsDisabledNotice(kZH));
    // reloadCurrentGame loads the ZH table anyway and then asks about next time. After that, the
    // prefs mark ZH as in use.
    run.controller->databases().reloadCurrentGame(kZH);
    QTRY_VERIFY(run.messages.shown.contains(
        QStringLiteral("question: Whould you like to load this database next time?")));
    QCOMPARE(run.services.databases->table(kZH, DbType::Uid)->rowCount(), std::size_t{1});
    QVERIFY(run.services.prefs->databaseInUse[kZH]);
    run.closeFully();
}

void DatabaseControllerTest::databaseWindowOpensOnTheEnginesGame() {
    test::TempDir home;
    // CurGame in Form4 sets the engine's game. The database window opens on that game, which the
    // test expects to be kCCG.
    notFirstStart(home, "[Form4]\nCurGame=1\n");
    test::TempDir::writeTo(home.path() / "program/Databases/CCG/MH.xml",
                           "<MH><ID1>0A000001<Plr1>Hacker</Plr1></ID1></MH>");
    ProgramRun run(home, {"/nosplash"});
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    run.window->actions().databases->trigger();
    DatabaseWindow& db = run.controller->tools().database();
    QVERIFY(db.isVisible());
    QCOMPARE(db.currentGame(), kCCG);
    QCOMPARE(db.windowTitle(), QStringLiteral("Database"));
    const QAction* trayItem = run.window->actions().trayUidDatabase;
    QCOMPARE(trayItem->text(), QStringLiteral("UID Database "));
    QVERIFY(trayItem->isEnabled());
    QVERIFY(run.window->trayMenu()->actions().contains(trayItem));
    // locateName finds the row from the partial, lower-case "hack" and a different uid, and
    // selects row 0.
    QVERIFY(db.locateName(kCCG, 1, QStringLiteral("hack"), QStringLiteral("0A00FFFF")));
    QCOMPARE(db.selectedRow(), 0);
}

void DatabaseControllerTest::shareAsksOnlyAfterAWrittenZip() {
    test::TempDir home;
    notFirstStart(home);
    ProgramRun run(home, {"/nosplash"});
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    const QString zip = QString::fromStdString((home.path() / "zh.zip").string());
    const QString upload = QStringLiteral("question: The database was packed. Do you want to upload it to a "
                                          "file-sharing site so that other players can use it?");
    // messages.saveFiles is the path the save dialog returns.
    run.messages.saveFiles = {zip};
    run.controller->databases().share();
    QVERIFY(run.messages.shown.contains(QStringLiteral("question: Do you want to Share ZH UID database?")));
    // Without a UID.xml on disk the share ends in an error, and the upload question is never
    // asked.
    QVERIFY(run.messages.shown.last().startsWith(QStringLiteral("error: File ")));
    QVERIFY(run.messages.shown.last().endsWith(QStringLiteral("UID.xml was not found")));
    QVERIFY(!run.messages.shown.contains(upload));

    QCOMPARE(run.services.databases->addPlayer("Alpha", "0A000001", kZH, DbType::Uid, kNoColour), 1);
    // saveAll writes the file the second share needs. The zip is then written and the upload
    // question follows.
    run.services.databases->saveAll();
    run.messages.shown.clear();
    run.messages.saveFiles = {zip};
    run.controller->databases().share();
    QVERIFY(std::filesystem::exists(home.path() / "zh.zip"));
    QCOMPARE(run.window->statusMessage(), QStringLiteral("File .\\Databases\\ZH\\UID.xml successfully zipped."));
    QVERIFY(run.messages.shown.contains(upload));
    // No sharing site is configured: nothing is opened.
    QCOMPARE(run.messages.shown.last(), QStringLiteral("error: Cannot open URL "));
}

// An import, a web update's filing and a replay's add rule at the same time:
// one database job at a time, each on a copy of the tables, the writes that
// came meanwhile made after; nothing is lost.
void DatabaseControllerTest::jobsAndWritesThatMeetAllLand() {
    test::TempDir home;
    notFirstStart(home);
    ProgramRun run(home);
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    PlayerDatabases& store = *run.services.databases;
    DatabaseController& controller = run.controller->databases();
    QSignalSpy changed(&controller, &DatabaseController::tablesChanged);
    QSignalSpy running(&controller, &DatabaseController::jobRunning);
    // The import job waits on this flag, so it still holds its copy of the tables while the other
    // writes arrive.
    std::atomic<bool> release{false};
    // A long import: it holds its copy until released.
    controller.run({QStringLiteral("Importing..."), false,
                    [&release](PlayerDatabases& working, WorkControl&) {
                        for (int i = 0; i < 500; ++i) {
                            char uid[9];
                            // Each uid is "0C" plus six hex digits: i = 0 gives "0C000001", i =
                            // 499 gives "0C0001F4". The 9-byte buffer holds the 8 characters and
                            // the closing zero.
                            std::snprintf(uid, sizeof uid, "0C%06X", i + 1);
                            working.addPlayer("Imported" + std::to_string(i), uid, kZH, DbType::Uid, kNoColour);
                        }
                        while (!release) QThread::yieldCurrentThread();
                    },
                    {}});
    QVERIFY(controller.busy());
    // Meanwhile: the web update files its entries (waits for the import) ...
    bool filed = false;
    // A second job queues behind the import. Its callback sets filed only when the job succeeded.
    controller.run({QStringLiteral("Updating MH databases..."), false,
                    [](PlayerDatabases& working, WorkControl&) {
                        working.addPlayer("Hacker", "0D000001", kZH, DbType::MapHacker, kNoColour);
                    },
                    [&filed](bool ok) { filed = ok; }});
    // ... and a replay read on the GUI thread files its player (made after the jobs).
    QCOMPARE(store.addPlayer("Shown", "0E000001", kZH, DbType::Uid, kNoColour), 0);
    // Readers see whole tables all along: the program's, untouched by the jobs.
    QCOMPARE(std::as_const(store).table(kZH, DbType::Uid)->rowCount(), std::size_t{0});
    release = true;
    QTRY_VERIFY(filed);
    QTRY_VERIFY(!controller.busy());
    const DatabaseTable& uids = *std::as_const(store).table(kZH, DbType::Uid);
    // 501 rows: the 500 imported ones plus "Shown", made after the jobs. The update's one row goes
    // to MapHacker.
    QCOMPARE(uids.rowCount(), std::size_t{501});
    QVERIFY(uids.findHead("0E000001").has_value());
    QCOMPARE(std::as_const(store).table(kZH, DbType::MapHacker)->rowCount(), std::size_t{1});
    QVERIFY(changed.count() >= 2);
    // Every tablesChanged signal names kZH, the only game the three writes touched.
    for (const QList<QVariant>& signal : changed) QCOMPARE(signal.front().toInt(), static_cast<int>(kZH));
    // One "running" for the two jobs in a row, one "done".
    QCOMPARE(running.count(), 2);
    QCOMPARE(running.front().front().toBool(), true);
    QCOMPARE(running.back().front().toBool(), false);
    run.closeFully();
}

void DatabaseControllerTest::aJobThatThrowsShowsItsErrorAndChangesNothing() {
    test::TempDir home;
    notFirstStart(home);
    ProgramRun run(home);
    run.window->show();
    QTRY_VERIFY(run.services.databases->loaded());
    PlayerDatabases& store = *run.services.databases;
    std::optional<bool> ended;
    // The job writes to its working copy and then throws.
    run.controller->databases().run({QStringLiteral("Loading Databases..."), false,
                                     [](PlayerDatabases& working, WorkControl&) {
                                         working.addPlayer("Half", "0A000009", kZH, DbType::Uid, kNoColour);
                                         throw std::runtime_error("the disk went away");
                                     },
                                     [&ended](bool ok) { ended = ok; }});
    QTRY_VERIFY(ended.has_value());
    // The callback gets false, and the message joins the job's title with the exception text.
    QVERIFY(!*ended);
    QCOMPARE(run.messages.shown.last(), QStringLiteral("error: Loading Databases... failed: the disk went away"));
    // The row added before the throw is gone: a failed job leaves the program's tables as they
    // were.
    QCOMPARE(std::as_const(store).table(kZH, DbType::Uid)->rowCount(), std::size_t{0});
    run.closeFully();
}

}  // namespace vx

QTEST_MAIN(vx::DatabaseControllerTest)
#include "DatabaseControllerTest.moc"
