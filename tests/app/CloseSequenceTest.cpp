// The close of the program in its order: running work stops first (the
// closing window says what it waits for), then the plug-ins, the engine, the
// databases and the settings; the window closes once all of it is done.
#include <QLabel>
#include <QTest>
#include <QThread>

#include <atomic>

#include "AppTestSupport.h"
#include "app/ClosingWindow.h"
#include "databases/PlayerDatabases.h"
#include "databases/ui/DatabaseController.h"
#include "library/ReplayLibrary.h"
#include "library/ui/LibraryWindow.h"
#include "support/ReplayBuilder.h"
#include "uikit/JobTracker.h"

namespace vx {

namespace fs = std::filesystem;

class CloseSequenceTest : public QObject {
    Q_OBJECT

private slots:
    void closingDuringADatabaseJobWaitsForItsResultAndSavesIt();
    void closingDuringALibraryRefreshStopsItFirst();
};

void CloseSequenceTest::closingDuringADatabaseJobWaitsForItsResultAndSavesIt() {
    StartedProgram program;
    ProgramRun& run = program.run;
    std::atomic<bool> started{false};
    run.controller->databases().run({QStringLiteral("Importing..."), true,
                                     [&started](PlayerDatabases& working, WorkControl& work) {
                                         working.addPlayer("Late", "0A0000AA", kZH, DbType::Uid, kNoColour);
                                         started = true;
                                         while (!work.cancelled()) QThread::yieldCurrentThread();
                                     },
                                     {}});
    QTRY_VERIFY(started.load());
    // The close asks the job to stop and waits for it, saying so.
    QVERIFY(!run.window->close());
    ClosingWindow* closing = run.controller->closingWindow();
    QVERIFY(closing != nullptr && closing->isVisible());
    QVERIFY2(closing->text().contains(QStringLiteral("Working on the player databases")), qPrintable(closing->text()));
    QTRY_VERIFY(!run.window->isVisible());
    QVERIFY(run.services.jobs->idle());
    // What the job did before it stopped was kept and saved.
    QVERIFY(test::readFile(fs::path(run.services.programFolder) / "Databases/ZH/UID.xml").find("Late") !=
            std::string::npos);
}

void CloseSequenceTest::closingDuringALibraryRefreshStopsItFirst() {
    StartedProgram program;
    ProgramRun& run = program.run;
    for (int i = 0; i < 200; ++i) {
        program.write("game" + std::to_string(i) + ".rep", test::SageReplayBuilder(test::SageMagic::Generals).build());
    }
    {
        ReplayLibrary::Opened opened =
            ReplayLibrary::Open(fs::path(run.services.programFolder), run.services.games);
        QVERIFY(opened.library);
        opened.library->addFolder(program.replays);
    }
    LibraryWindow& library = run.controller->tools().library();
    library.refreshNow();
    QVERIFY(library.busy());
    QVERIFY(!run.window->close());
    QVERIFY(run.controller->closingWindow()->text().contains(QStringLiteral("replay library")));
    QTRY_VERIFY(!run.window->isVisible());
    QVERIFY(!library.busy());
}

}  // namespace vx

QTEST_MAIN(vx::CloseSequenceTest)
#include "CloseSequenceTest.moc"
