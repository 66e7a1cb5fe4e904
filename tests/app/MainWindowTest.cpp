// The main program's start-up and shutdown, driven offscreen.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QToolBar>
#include <QToolButton>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "app/AppController.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "AppTestSupport.h"
#include "uikit/JobTracker.h"
#include "uikit/MenuArrowStyle.h"
#include "core/IniFile.h"
#include "platform/qt/SingleInstance.h"
#include "settings/ProgramFolder.h"
#include "support/TempDir.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

// Each slot starts the program over its own empty TempDir home, so every test reads settings
// written only within that test.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void firstStartWritesTheFullKeySetAtShutdown();
    void closeIsRefusedWhileTheDatabasesLoad();
    void noDatabasesAllowsClosingAtOnce();
    void debugModeShowsEachStartupStep();
    void noSplashNeverShowsTheWaitPanel();
    void statusMessageClearsAfterFiveSeconds();
    void secondInstanceRaisesTheFirst();
    void damagedSettingsStillStart();
    void theBrowserSplitComesBackExactly();
    void menuArrowsOpenTheirMenusAtEveryClick();
};

void MainWindowTest::firstStartWritesTheFullKeySetAtShutdown() {
    test::TempDir home;
    {
        ProgramRun run(home);
        run.window->show();
        // Databases load after show. QTRY_VERIFY processes events until they are done, since
        // closing earlier is refused (see closeIsRefusedWhileTheDatabasesLoad).
        QTRY_VERIFY(run.services.databases->loaded());
        // A home with no Options.ini gives a new-version start.
        QVERIFY(run.services.state.newVersionStart);
        QCOMPARE(run.window->windowTitle(), QStringLiteral("Vantrix (version 9.8.7)"));
        // Set VX_SCREENSHOT_DIR to look at the window as a user would.
        if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty()) {
            run.window->resize(1000, 680);
            run.window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/main-window.png"));
        }
        // closeFully reports whether the window really closed. Options.ini is written during that
        // shutdown.
        QVERIFY(run.closeFully());
    }
    const IniFile ini(home.path() / "program" / "Options.ini");
    // INIVersion holds the same version string the window title shows.
    QCOMPARE(ini.read("Statistics", "INIVersion").value_or(""), std::string("9.8.7"));
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"PATH", "LAST_DIR"},        {"Form1FormState", "LeftPanelWidth"},
        {"Form1FormState", "Saved"}, {"Form1", "IdleTimerEnabled"},
        {"Grid", "Col6"},            {"Client", "LastViewedGame"},
        {"Global", "ZHRepPath"},     {"Global", "BFME2RepPath"},
        {"Global", "ZH_DatabaseInUse"}, {"Form4", "EnSnd"},
        {"Form4", "ReplayCanBeSavedSnd"}, {"Form4", "IncludePlayerFraction"},
        {"Form4", "ConfirmSavingHotKey"}, {"Form5", "ReplayCanBeSavedSnd"},
        {"Form5", "DefOp"},          {"Form5", "MaxStaticUID"}};
    for (const auto& [section, key] : expected) {
        // Passing the key as the message names whichever key is missing.
        QVERIFY2(ini.read(section, key).has_value(), key);
    }
    // Keys other parts write, and database flags of games without databases.
    QVERIFY(!ini.read("Statistics", "Saved"));
    QVERIFY(!ini.read("Global", "UserGUID"));
    // The first start wrote the replay types into the (fake) home.
    QVERIFY(std::filesystem::exists(home.path() / "user/.local/share/mime/packages/vantrix-replays.xml"));
    QVERIFY(std::filesystem::exists(home.path() / "user/.local/share/applications/vantrix-locate.desktop"));
    // The association flag is checked only where update-mime-database is on PATH; std::system
    // returns 0 when `command -v` finds it.
    if (std::system("command -v update-mime-database >/dev/null 2>&1") == 0) {
        QCOMPARE(ini.read("Form5", "AssociatedWithRepFiles").value_or(""), std::string("1"));
    }
    QVERIFY(!ini.read("Global", "ROTWK_DatabaseInUse"));
    QVERIFY(!ini.read("Global", "CoH_DatabaseInUse"));
    QVERIFY(std::filesystem::exists(home.path() / "program" / "Log.txt"));
    QVERIFY(std::filesystem::exists(home.path() / "program" / "Allowed Clans.ini"));

    // The second start on the same home reads the Options.ini the first one wrote, and is not a
    // new-version start.
    ProgramRun again(home);
    again.window->show();
    QVERIFY(!again.services.state.newVersionStart);
    QTRY_VERIFY(again.services.databases->loaded());
    again.closeFully();
}

void MainWindowTest::closeIsRefusedWhileTheDatabasesLoad() {
    test::TempDir home;
    std::filesystem::create_directories(home.path() / "program");
    test::TempDir::writeTo(home.path() / "program" / "AdditionalCmd.bat", "echo hi\r\n");
    ProgramRun run(home);
    // The engine log lines are written to Log.txt at shutdown, each ending in "\n".
    run.services.engineLog = {"[12:00] engine on"};
    run.window->show();
    QVERIFY(!run.services.databases->loaded());
    // Right after show the databases are still loading, so close() returns false and the window
    // stays up.
    QVERIFY(!run.window->close());
    QVERIFY(run.window->isVisible());
    // The shutdown steps ran all the same.
    QVERIFY(std::filesystem::exists(home.path() / "program" / "Options.ini"));
    QCOMPARE(test::readFile(home.path() / "program" / "Log.txt"), std::string("[12:00] engine on\n"));
    QVERIFY(!std::filesystem::exists(home.path() / "program" / "AdditionalCmd.bat"));
    QTRY_VERIFY(run.services.databases->loaded());
    // Once loading ends, the same close goes through.
    QVERIFY(run.closeFully());
}

void MainWindowTest::noDatabasesAllowsClosingAtOnce() {
    test::TempDir home;
    // The argument is padded with spaces and is still recognized. With no databases the startup
    // timer never runs.
    ProgramRun run(home, {" /nodb "});
    run.window->show();
    QVERIFY(!run.controller->startupTimer()->isActive());
    // Once the first start's own work is done (the file types, in a job).
    QTRY_VERIFY(run.services.jobs->idle());
    QVERIFY(run.closeFully());
}

void MainWindowTest::debugModeShowsEachStartupStep() {
    test::TempDir home;
    // With /debug each startup step becomes a shown message, starting with "entering debug mode".
    ProgramRun run(home, {"/debug"});
    run.window->show();
    const QStringList& shown = run.messages.shown;
    QVERIFY(shown.size() > 10);
    QCOMPARE(shown.first(), QStringLiteral("entering debug mode"));
    const QStringList order = {QStringLiteral("end of main window create procedure"),
                               QStringLiteral("displaying status panel"),
                               QStringLiteral("begin of main window show procedure"),
                               QStringLiteral("loading settings"), QStringLiteral("path loaded"),
                               QStringLiteral("step1 - passed"), QStringLiteral("step7 - passed"),
                               QStringLiteral("user settings loaded"),
                               QStringLiteral("loading plugins dll..."),
                               QStringLiteral("using quickstart"),
                               QStringLiteral("end of main window show procedure")};
    // Each step is searched from where the previous one was found, so the test fails unless the
    // steps appear in this order. Other messages may come in between.
    qsizetype at = 0;
    for (const QString& step : order) {
        const qsizetype found = shown.indexOf(step, at);
        QVERIFY2(found >= 0, qPrintable(step));
        at = found;
    }
    QTRY_VERIFY(run.services.databases->loaded());
    run.closeFully();
}

void MainWindowTest::noSplashNeverShowsTheWaitPanel() {
    test::TempDir home;
    // A /nosplash run and a normal run share one home. Only the normal run shows the wait panel.
    ProgramRun run(home, {"/nosplash"});
    run.window->show();
    run.window->showWaitPanel(QStringLiteral("Loading Databases..."));
    QVERIFY(!run.window->waitPanel()->isVisible());
    ProgramRun normal(home);
    normal.window->show();
    normal.window->showWaitPanel(QStringLiteral("Loading Databases..."));
    QVERIFY(normal.window->waitPanel()->isVisible());
    QCOMPARE(normal.window->waitPanel()->caption(), QStringLiteral("Loading Databases..."));
    // Both must finish loading before closeFully, since close is refused while loading.
    QTRY_VERIFY(run.services.databases->loaded());
    QTRY_VERIFY(normal.services.databases->loaded());
    run.closeFully();
    normal.closeFully();
}

void MainWindowTest::statusMessageClearsAfterFiveSeconds() {
    test::TempDir home;
    ProgramRun run(home, {"/nodb"});
    run.window->show();
    // The timer is found by object name. Its 5000 ms single shot is the default clear delay.
    auto* timer = run.window->findChild<QTimer*>(QStringLiteral("StatusClearTimer"));
    QVERIFY(timer != nullptr);
    QCOMPARE(timer->interval(), 5000);
    QVERIFY(timer->isSingleShot());
    // The same timer, made short: the message stays until it fires.
    run.window->setStatusMessageTimeout(300);
    run.window->showStatusMessage(QStringLiteral("Invaild Replay file!"));
    QCOMPARE(run.window->statusMessage(), QStringLiteral("Invaild Replay file!"));
    // It goes when the timer fires, not before.
    QVERIFY(timer->isActive());
    QSignalSpy fired(timer, &QTimer::timeout);
    // Waits up to 2 s for the timeout, then up to 2 s more for the message to clear.
    QVERIFY(fired.wait(2000));
    QTRY_COMPARE_WITH_TIMEOUT(run.window->statusMessage(), QString(), 2000);
    // A long message is cut short in its panel: the window never widens for it.
    const int width = run.window->width();
    const int least = run.window->minimumSizeHint().width();
    // A message of several hundred characters must be cut in its panel. Neither the minimum size
    // hint nor the window width may grow.
    run.window->showStatusMessage(QStringLiteral("Map previews of ZH, CCG, CNC3: 1200 imported, 3 already there. ").repeated(8));
    QCOMPARE(run.window->minimumSizeHint().width(), least);
    QCOMPARE(run.window->width(), width);
    run.closeFully();
}

void MainWindowTest::secondInstanceRaisesTheFirst() {
    // The name includes this process's PID, so concurrent test runs use different sockets. The
    // socket lives in XDG_RUNTIME_DIR.
    const QString name = QStringLiteral("VantrixTest%1").arg(QCoreApplication::applicationPid());
    const QString socket = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QLatin1Char('/') + name;
    platform::SingleInstance first(socket, name);
    QVERIFY(first.claim());
    QSignalSpy raised(&first, &platform::SingleInstance::raiseRequested);
    platform::SingleInstance second(socket, name);
    // The second claim fails because the first holds the name. The first then gets raiseRequested
    // through the event loop, hence QTRY_COMPARE.
    QVERIFY(!second.claim());
    QTRY_COMPARE(raised.count(), 1);
}

void MainWindowTest::damagedSettingsStillStart() {
    test::TempDir home;
    std::filesystem::create_directories(home.path() / "program");
    // Damaged settings: a non-numeric width, an unclosed section header and stray control bytes.
    test::TempDir::writeTo(home.path() / "program" / "Options.ini",
                           std::string("[Form1FormState]\nLeftPanelWidth=wide\nSaved=1\nLeft=x\n"
                                       "[Form1\nIdleTimerEnabled=0\n\x01\xff\n[Form4]\nRecheckInterval=15\n"));
    ProgramRun run(home);
    run.window->show();
    // The unreadable width falls back to 185, while RecheckInterval in the intact [Form4] section
    // after the damage is still read as 15.
    QCOMPARE(run.services.prefs->leftPanelWidth, 185);
    QCOMPARE(run.services.prefs->recheckInterval, 15);
    QTRY_VERIFY(run.services.databases->loaded());
    QVERIFY(run.closeFully());
}

void MainWindowTest::menuArrowsOpenTheirMenusAtEveryClick() {
    test::TempDir home;
    ProgramRun run(home, {"/nodb"});
    run.window->show();
    // The Databases and Help toolbar buttons are both split buttons with a menu arrow.
    for (QAction* action : {run.window->actions().databases, run.window->actions().help}) {
        auto* button = qobject_cast<QToolButton*>(run.window->toolBar()->widgetForAction(action));
        QVERIFY(button != nullptr);
        QStyleOptionToolButton opt;
        opt.initFrom(button);
        opt.subControls = QStyle::SC_ToolButton | QStyle::SC_ToolButtonMenu;
        // The option is built as a popup menu button, so the style returns the arrow part's
        // rectangle.
        opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
        const QRect arrow = button->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, button);
        // A target as wide as a finger's tip, not the glyph's few pixels.
        QVERIFY2(arrow.width() >= MenuArrowStyle::kArrowWidth, qPrintable(action->text()));
        // Every click on any point of the arrow opens the menu (the menu runs
        // while the click is handled: it is looked at and closed from a timer).
        int opened = 0;
        int clicks = 0;
        // Clicks every third pixel across the arrow, inside its edges, counting each click.
        for (int x = arrow.left() + 1; x < arrow.right(); x += 3, ++clicks) {
            // Queued before the click, this timer fires while the menu runs during the click. It
            // records whether the active popup is this menu, then closes it.
            QTimer::singleShot(0, [&opened, action] {
                if (QApplication::activePopupWidget() == action->menu()) ++opened;
                action->menu()->close();
            });
            QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(x, arrow.center().y()));
            // Waits for the menu to close before the next click.
            QTRY_VERIFY(!action->menu()->isVisible());
        }
        // Every click must have opened the menu.
        QCOMPARE(opened, clicks);
    }
    run.closeFully();
}

void MainWindowTest::theBrowserSplitComesBackExactly() {
    test::TempDir home;
    // Three starts with widths 1000, 1050 and 1100. The 37 percent is seeded only before the
    // first.
    for (int start = 0; start < 3; ++start) {
        if (start == 0) {
            IniFile(home.path() / "program" / "Options.ini").write("Form1FormState", "BottomPanelPercent", "37");
        }
        ProgramRun run(home);
        run.window->resize(1000 + 50 * start, 680);
        run.window->show();
        QTRY_VERIFY(run.services.databases->loaded());
        QVERIFY(run.closeFully());
        const IniFile ini(home.path() / "program" / "Options.ini");
        // After each shutdown the value is exactly 37, so changing the window width never shifts
        // the saved split.
        QCOMPARE(ini.read("Form1FormState", "BottomPanelPercent").value_or(""), std::string("37"));
    }
}

}  // namespace vx

// QTEST_MAIN supplies main and runs every slot. The .moc include is needed for the Q_OBJECT class
// declared in this file.
QTEST_MAIN(vx::MainWindowTest)
#include "MainWindowTest.moc"
