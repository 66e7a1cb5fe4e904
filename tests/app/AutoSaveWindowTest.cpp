// The auto-save engine window inside the running program, offscreen.
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QListView>
#include <QTest>
#include <QToolButton>

#include <filesystem>

#include "app/AppController.h"
#include "app/MainWindow.h"
#include "AppTestSupport.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "core/IniFile.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

namespace {

// A started program whose Zero Hour replay folder is known.
struct EngineProgram : StartedProgram {
    // The form4 text is given to StartedProgram before the program starts, so it acts as saved
    // settings: settingsAreKeptAtShutdown passes "MaxLen=300" and later finds the value under the
    // Form4 section of Options.ini.
    explicit EngineProgram(const std::string& form4 = {}, std::vector<std::string> args = {})
        : StartedProgram(std::move(args), form4) {}
    // The window is reached through the controller's engine. Every call returns the one window the
    // running program owns, so state set through one call is seen by the next.
    AutoSaveWindow& window() const { return run.controller->engine().window(); }
    template <typename T>
    T* find(const char* name) const {
        // Looks the widget up by object name and type. Qt returns null when no child matches, so
        // the object names used by the tests must match those the window gives its widgets.
        return window().findChild<T*>(QString::fromLatin1(name));
    }
    // The status panels carry their text in the tool tip. currentGameDecidesWhatTheButtonCanDo
    // compares the EngineGame panel's tip with the selected game's title.
    QString panel(StatusPanel i) const { return run.window->statusPanel(i)->toolTip(); }
};

// A Generals replay with two human slots, Alpha and Beta, padded to 8192 bytes. The engine's
// naming turns it into "Alpha vs Beta.rep", which the first test waits for.
std::string finishedGame() {
    return SageReplayBuilder(SageMagic::Generals)
        .padTo(8192)
        .withSlots({SageSlot::human("Alpha", 1, 2, 0), SageSlot::human("Beta", 2, 4, 1)})
        .build();
}

}  // namespace

// Each slot builds its own EngineProgram, so a window, its settings and its replay folder are
// never shared between tests.
class AutoSaveWindowTest : public QObject {
    Q_OBJECT

private slots:
    void switchedOnAtStartItSavesTheNextFinishedGame();
    void previewFollowsTheNamingControls();
    void currentGameDecidesWhatTheButtonCanDo();
    void clanListsAreEdited();
    void hotKeysWithoutX11SayWhy();
    void folderIsAskedForWhenUnknown();
    void settingsAreKeptAtShutdown();
};

void AutoSaveWindowTest::switchedOnAtStartItSavesTheNextFinishedGame() {
    EngineProgram p({}, {"/KOVT", "/KOVT"});
    AutoSaveWindow& w = p.window();
    QVERIFY(w.engine().isOn());  // the second switch does not turn it off again
    QCOMPARE(w.onOffCaption(), QStringLiteral("Enabled"));
    QCOMPARE(p.run.window->actions().trayEngineToggle->text(), QStringLiteral("K.O.V.T. Enabled"));
    QVERIFY(!p.run.window->statusPanel(StatusPanel::EngineState)->pixmap().isNull());
    QCOMPARE(w.page(), int(AutoSaveWindow::Global));

    // The replay is written under the numeric name the engine picks up. The rename happens
    // asynchronously, so the check polls for up to 5000 ms instead of testing once.
    test::TempDir::writeTo(p.replays / "00000000.rep", finishedGame());
    QTRY_VERIFY_WITH_TIMEOUT(fs::exists(p.replays / "Alpha vs Beta.rep"), 5000);
    QVERIFY(!fs::exists(p.replays / "00000000.rep"));
    // Options.ini is read while the program still runs, so the Saved statistic is written at the
    // save, not at shutdown. One finished game gives "1".
    QCOMPARE(IniFile(p.home.path() / "program" / "Options.ini").read("Statistics", "Saved"),
             std::optional<std::string>("1"));
    // The counter is polled separately because the window may show the new count later than the
    // file appears on disk.
    QTRY_COMPARE(w.counter(), 1);
    QVERIFY(w.logText().endsWith(QStringLiteral(" - Replay Saved: ") +
                                 QString::fromStdString((p.replays / "Alpha vs Beta.rep").string())));

    // The tray entry switches it off; the log goes to Log.txt at shutdown.
    p.run.window->actions().trayEngineToggle->trigger();
    // The switch takes effect at once. No wait is needed here, unlike the save above.
    QVERIFY(!w.engine().isOn());
    QCOMPARE(p.run.window->actions().trayEngineToggle->text(), QStringLiteral("K.O.V.T. Disabled"));
    // The log is read only after closeFully returns true, because the window's log text goes to
    // Log.txt during the close.
    QVERIFY(p.run.closeFully());
    const std::string log = test::readFile(p.home.path() / "program" / "Log.txt");
    QVERIFY(log.find("Replay Saved:") != std::string::npos);
}

// With the defaults, the preview is built from six placeholder players in three teams of two.
// Ticking AddGameType puts the "2v2v2" prefix in front.
void AutoSaveWindowTest::previewFollowsTheNamingControls() {
    EngineProgram p;
    AutoSaveWindow& w = p.window();
    auto* names = p.find<QCheckBox>("FullNames");
    auto* factions = p.find<QCheckBox>("Factions");
    auto* full = p.find<QRadioButton>("FullFactionNames");
    QVERIFY(names && factions && full);
    // The full-name radio stays disabled until Factions is ticked, because it only changes how
    // factions are written.
    QVERIFY(!full->isEnabled());
    p.find<QCheckBox>("AddGameType")->click();
    QCOMPARE(w.previewText(),
             QStringLiteral("2v2v2 Player1 Player2 vs Player3 Player4 vs Player5 Player6.rep"));
    // Ticking Factions enables the radio and adds a bracketed faction after each name, as the
    // "Player1(" prefix shows.
    factions->click();
    QVERIFY(full->isEnabled());
    QVERIFY(w.previewText().startsWith(QStringLiteral("2v2v2 Player1(")));
    // Names off while factions are off turns factions back on.
    factions->click();
    names->click();
    QVERIFY(factions->isChecked());
    QVERIFY(!w.previewText().contains(QStringLiteral("Player1")));
    // The checkbox changes go straight into the shared prefs, not only into the widgets.
    QVERIFY(p.run.services.prefs->naming.includeFactions);
    QVERIFY(!p.run.services.prefs->naming.includeNames);

    // Set VX_SCREENSHOT_DIR to look at every page.
    if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        // The window is shown once, and all seven pages (0 to 6) are grabbed in turn.
        // processEvents lets each page lay out before the grab.
        w.show();
        for (int page = 0; page < 7; ++page) {
            w.showPage(page);
            QCoreApplication::processEvents();
            w.grab().save(QString::fromUtf8(dir) + QStringLiteral("/engine-page-%1.png").arg(page));
        }
    }
}

void AutoSaveWindowTest::currentGameDecidesWhatTheButtonCanDo() {
    EngineProgram p({}, {"/KOVT"});
    AutoSaveWindow& w = p.window();
    auto* slider = p.find<QSlider>("CurrentGame");
    QVERIFY(w.engine().isOn());
    // Setting the slider's value alone acts as a game change, as if the user had dragged it.
    slider->setValue(kCoH);
    QVERIFY(!w.engine().isOn());  // a game change switches the engine off
    QCOMPARE(w.noticeText(), QStringLiteral("K.O.V.T. is has been disabled for this game"));
    QCOMPARE(w.onOffCaption(), QStringLiteral("Not supported"));
    QVERIFY(!p.find<QPushButton>("EngineOnOff")->isEnabled());
    // The EngineGame panel follows the slider and shows the title held in the services' game
    // table.
    QCOMPARE(p.panel(StatusPanel::EngineGame), QString::fromStdString(p.run.services.games[kCoH].Title));
    // The tray entry does nothing for a game the engine cannot watch.
    p.run.window->actions().trayEngineToggle->trigger();
    QVERIFY(!w.engine().isOn());
    QCOMPARE(p.run.window->actions().trayEngineToggle->text(), QStringLiteral("K.O.V.T. Disabled"));
    // The hot key switches it all the same; the caption follows the engine
    // both ways.
    w.toggleEngine();
    QVERIFY(w.engine().isOn());
    QCOMPARE(w.onOffCaption(), QStringLiteral("Enabled"));
    w.toggleEngine();
    QVERIFY(!w.engine().isOn());
    QCOMPARE(w.onOffCaption(), QStringLiteral("Not supported"));

    // kROL is handled differently from kCoH: the caption says "Disabled" instead of "Not
    // supported", and the notice points to saving by request.
    slider->setValue(kROL);
    QCOMPARE(w.onOffCaption(), QStringLiteral("Disabled"));
    QCOMPARE(w.noticeText(),
             QStringLiteral("For this game you should manualy save latest replay using hotkey\r\n(see Save By Request)"));
    // Going back to kZH clears the notice and stores the choice in the prefs' curGame.
    slider->setValue(kZH);
    QCOMPARE(w.noticeText(), QString());
    QCOMPARE(p.run.services.prefs->curGame, int(kZH));
}

void AutoSaveWindowTest::clanListsAreEdited() {
    EngineProgram p;
    auto* allowed = p.find<QListView>("AllowedClans");
    auto* forbidden = p.find<QListView>("ForbiddenClans");
    AppServices& s = p.run.services;
    // The allowed list is set directly on the services. loadFromSettings is what fills the views
    // from it, so the row count is checked only after that call.
    s.allowedClans = {"[OOE]", "PT_"};
    p.window().loadFromSettings();
    QCOMPARE(allowed->model()->rowCount(), 2);

    // messages.texts is the answer the input dialog returns. Insert on the forbidden list asks for
    // a clan name and appends it.
    p.run.messages.texts = {QStringLiteral("-KK")};
    QTest::keyClick(forbidden, Qt::Key_Insert);
    QCOMPARE(p.run.messages.shown.last(),
             QStringLiteral("input: Adding clan name to the Forbidden List... / Clan Name:"));
    QCOMPARE(s.forbiddenClans, std::vector<std::string>{"-KK"});

    // Row 1 of the allowed list is "PT_". Moving it removes it there and appends it after "-KK" in
    // the forbidden list.
    allowed->setCurrentIndex(allowed->model()->index(1, 0));
    p.find<QToolButton>("MoveToForbidden")->click();
    QCOMPARE(s.allowedClans, std::vector<std::string>{"[OOE]"});
    QCOMPARE(s.forbiddenClans, (std::vector<std::string>{"-KK", "PT_"}));
    // Moving back an entry the other list holds already only removes it.
    s.allowedClans.push_back("PT_");
    p.window().loadFromSettings();
    // Row 1 of the forbidden list is "PT_" again, which the allowed list now holds too, so it is
    // only removed.
    forbidden->setCurrentIndex(forbidden->model()->index(1, 0));
    p.find<QToolButton>("MoveToAllowed")->click();
    QCOMPARE(s.allowedClans, (std::vector<std::string>{"[OOE]", "PT_"}));
    QCOMPARE(s.forbiddenClans, std::vector<std::string>{"-KK"});

    allowed->setCurrentIndex(allowed->model()->index(0, 0));
    // Delete removes the current row, "[OOE]", and leaves "PT_" as the only entry.
    QTest::keyClick(allowed, Qt::Key_Delete);
    QCOMPARE(s.allowedClans, std::vector<std::string>{"PT_"});
    // An entry edited in place (F2) is the detector's at once.
    allowed->model()->setData(allowed->model()->index(0, 0), QStringLiteral("PT2_"));
    QCOMPARE(s.allowedClans, std::vector<std::string>{"PT2_"});
}

void AutoSaveWindowTest::hotKeysWithoutX11SayWhy() {
    EngineProgram p;
    // Under the offscreen platform there is no X11, so registration cannot succeed. The button
    // unchecks itself after the click, and an error gives the reason.
    auto* button = p.find<QPushButton>("ToggleHotKeyRegister");
    // Registered quietly at start when possible; offscreen there are no global keys.
    QVERIFY(!button->isChecked());
    button->click();
    QVERIFY(!button->isChecked());
    QVERIFY(p.run.messages.shown.last().startsWith(QStringLiteral("error: System-wide hotkeys need an X11")));
}

void AutoSaveWindowTest::folderIsAskedForWhenUnknown() {
    // The form4 line selects a game whose replay folder is not set. The questions that follow name
    // BFME2, and the chosen folder lands in repPath[kBFME2].
    EngineProgram p("CurGame=9\n");
    AutoSaveWindow& w = p.window();
    const QString chosen = QString::fromStdString((p.home.path() / "bfme2").string());
    // messages.folders is the answer the folder dialog returns.
    p.run.messages.folders = {chosen};
    // Opening the window first asks whether to choose a folder, then asks for it. The window still
    // ends up visible.
    p.run.window->actions().kovt->trigger();
    QVERIFY(p.run.messages.shown.contains(QStringLiteral(
        "question: To make some functions work you need to select a Valid path for BFME2 game. Continue?")));
    QVERIFY(p.run.messages.shown.contains(QStringLiteral("folder: Select a Valid path for BFME2 game")));
    QCOMPARE(QString::fromStdString(p.run.services.prefs->repPath[kBFME2]), chosen);
    QVERIFY(w.isVisible());
    // Switching on with an empty folder warns first but switches on.
    p.run.services.prefs.change([&](ProgramSettings& q) { q.repPath[kBFME2].clear(); });
    w.toggleEngine();
    QVERIFY(w.engine().isOn());
    QVERIFY(p.run.messages.shown.last().endsWith(QStringLiteral(" is Empty !!!")));
}

void AutoSaveWindowTest::settingsAreKeptAtShutdown() {
    // MaxLen=300 lies above the spin box's range and is shown as 250. The test then expects 250,
    // not 300, to be saved.
    EngineProgram p("MaxLen=300\nSBRqInterval=45\n");
    QCOMPARE(p.find<QSpinBox>("MaxNameLength")->value(), 250);
    QCOMPARE(p.find<QSpinBox>("ConfirmSeconds")->value(), 45);
    p.find<QSpinBox>("MinRepSize")->setValue(12);
    p.find<QCheckBox>("SaveByRequest")->setChecked(true);
    p.find<QCheckBox>("MoveReplays")->setChecked(true);
    // NewFolderName becomes enabled as soon as MoveReplays is ticked.
    QVERIFY(p.find<QWidget>("NewFolderName")->isEnabled());
    QVERIFY(p.run.closeFully());
    const IniFile ini(p.home.path() / "program" / "Options.ini");
    // The ini is read only after closeFully, and the Form4 values match the widgets as they were
    // at the close.
    QCOMPARE(ini.read("Form4", "MinRepSize"), std::optional<std::string>("12"));
    QCOMPARE(ini.read("Form4", "SaveByRequest"), std::optional<std::string>("1"));
    QCOMPARE(ini.read("Form4", "MoveReplays"), std::optional<std::string>("1"));
    QCOMPARE(ini.read("Form4", "MaxLen"), std::optional<std::string>("250"));
}

}  // namespace vx

QTEST_MAIN(vx::AutoSaveWindowTest)
#include "AutoSaveWindowTest.moc"
