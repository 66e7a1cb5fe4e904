// Renders the program's windows into pictures, for people to look at (make
// screenshots): the main window on a sample replay of each game, Find with
// results, the Database window, the engine window, every Options page and
// the Updater, the Match window. Writes into VX_SCREENSHOT_DIR; skipped without it.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

#include "../app/AppTestSupport.h"
#include "app/ReplayBrowser.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "app/PlayerPanel.h"
#include "databases/ListsOffNotice.h"
#include "databases/PlayerDatabases.h"
#include "databases/ui/DatabaseWindow.h"
#include "options/ui/OptionsWindow.h"
#include "platform/ProcessRun.h"
#include "search/ui/FindWindow.h"
#include "updater/ui/UpdateWizard.h"

namespace vx {

namespace fs = std::filesystem;

class Screenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void windows();

private:
    QString m_dir;
    void save(QWidget& window, const QString& name) {
        QTest::qWait(50);  // let queued paints and layouts settle for the picture
        QVERIFY(window.grab().save(m_dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
};

void Screenshots::initTestCase() {
    m_dir = QString::fromLocal8Bit(qgetenv("VX_SCREENSHOT_DIR"));
    if (m_dir.isEmpty()) QSKIP("VX_SCREENSHOT_DIR is not set");
    QDir().mkpath(m_dir);
}

void Screenshots::windows() {
    const fs::path samples = fs::path(VX_SOURCE_DIR) / "data" / "samples";
    const fs::path maps = fs::path(VX_SOURCE_DIR) / "data" / "maps";
    StartedProgram program({}, {}, [&](const fs::path& folder) {
        fs::copy(maps, folder / "maps", fs::copy_options::recursive | fs::copy_options::skip_existing);
    });
    // The replays lie where a player keeps them: in his home's Zero Hour
    // folder (the home make screenshots gives, else one of the test's own).
    const QString givenHome = QString::fromLocal8Bit(qgetenv("VX_SCREENSHOT_HOME"));
    const fs::path playerHome = givenHome.isEmpty() ? program.home.path() / "player" : fs::path(givenHome.toStdString());
    const fs::path replays = playerHome / "Documents" / "Command and Conquer Generals Zero Hour Data" / "Replays";
    fs::create_directories(replays);
    for (const auto& e : fs::directory_iterator(samples)) {
        fs::copy_file(e.path(), replays / e.path().filename(), fs::copy_options::overwrite_existing);
    }
    ProgramRun& run = program.run;
    PlayerDatabases& db = *run.services.databases;
    db.addPlayer("Vortex", "C0A80102", kZH, DbType::Uid, kNoColour, "");
    db.addPlayer("Kestrel", "C0A80103", kZH, DbType::MapHacker, kNoColour, "");
    db.addPlayer("Nimbus", "1AD69000", kZH, DbType::Special, kNoColour, "Tournament winner");
    run.window->resize(1240, 720);
    run.window->setBrowserFolder(QString::fromStdString(replays.string()));
    QTest::qWait(300);  // the folder tree reads the branch down to the folder

    // The main window on a sample of each game.
    const std::pair<const char*, const char*> shown[] = {
        {"ZH 2v2 Twilight Flame.rep", "main-window"},
        {"ZH 1v1 Tournament Desert.rep", "main-zh-1v1"},
        {"BFME2 Fords of Isen II.bfme2replay", "main-bfme2"},
        {"CNC3 Tournament Arena.CNC3Replay", "main-cnc3"},
        {"SUPCOM Setons Clutch.SupremeCommanderReplay", "main-supcom"},
        {"ROL Playback - Ascendance.rec", "main-rol"},
        {"CoH Semois 1v1.rec", "main-coh"},
        {"DoW Fata Morgana 1v1.rec", "main-dow"},
    };
    for (const auto& [file, name] : shown) {
        run.window->browser()->selectPath(QString::fromStdString((replays / file).string()));
        QTest::qWait(500);  // the grid, the map preview and the panels follow the selection
        save(*run.window, QString::fromLatin1(name));
    }

    // The player panel's notice of a game whose lists are off, in its narrow panel.
    run.window->browser()->selectPath(QString::fromStdString((replays / "ZH 2v2 Twilight Flame.rep").string()));
    QTest::qWait(500);
    run.window->playerPanel()->setNotice(QString::fromStdString(ListsOffNotice(run.services.games[kZH], true)));
    save(*run.window, QStringLiteral("main-lists-off"));
    run.window->playerPanel()->setNotice(QString());

    // The Match window of a 1v1: each player's actions per minute, the beacons.
    run.window->browser()->selectPath(QString::fromStdString((replays / "ZH 1v1 Tournament Desert.rep").string()));
    QTest::qWait(500);
    run.window->findChild<QPushButton*>(QStringLiteral("MatchDetails"))->click();
    auto* match = run.window->findChild<QWidget*>(QStringLiteral("MatchWindow"));
    QVERIFY(match != nullptr);
    match->resize(820, 560);
    save(*match, QStringLiteral("match-window"));
    match->close();

    // Find with results.
    ToolWindows& tools = run.controller->tools();
    tools.openFind();
    FindWindow& find = tools.find();
    find.resize(900, 600);
    find.findChild<QLineEdit*>(QStringLiteral("PlayerName"))->setText(QStringLiteral("*"));
    QSignalSpy done(&find, &FindWindow::searchFinished);
    find.findChild<QPushButton*>(QStringLiteral("SearchButton"))->click();
    QVERIFY(!done.isEmpty() || done.wait(10000));
    save(find, QStringLiteral("find"));
    find.hide();

    tools.openDatabaseWindow(kZH);
    tools.database().resize(900, 560);
    save(tools.database(), QStringLiteral("database"));
    tools.database().hide();

    AutoSaveWindow& engine = run.controller->engine().window();
    engine.show();
    save(engine, QStringLiteral("engine"));
    engine.showPage(AutoSaveWindow::CurrentGame);
    save(engine, QStringLiteral("engine-current-game"));
    engine.hide();

    OptionsWindow& options = tools.options();
    const char* const pages[] = {"options-sounds", "options-association", "options-global", "options-databases"};
    for (int page = 0; page < 4; ++page) {
        tools.openOptions(page);
        save(options, QString::fromLatin1(pages[page]));
    }
    options.hide();

    RecordingMessages messages;
    UpdateSessionContext session{program.home.path() / "program", "", "0.1.0", {}};
    UpdateWizard wizard(session, UpdateWizardContext{messages, [] { return true; }, &platform::RunAndWait, 10});
    wizard.show();
    save(wizard, QStringLiteral("updater"));
    QVERIFY(run.closeFully());
}

}  // namespace vx

QTEST_MAIN(vx::Screenshots)
#include "ScreenshotsMain.moc"
