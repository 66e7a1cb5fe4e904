// The Options window in the running program, through its named controls.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "core/IniFile.h"
#include "databases/PlayerDatabases.h"
#include "databases/ui/DatabaseController.h"
#include "options/ui/OptionsWindow.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

struct OptionsRun : StartedProgram {
    OptionsRun() { run.controller->tools().openOptions(OptionsWindow::Sounds); }
    OptionsWindow& w() const { return run.controller->tools().options(); }
    template <typename T>
    T* find(const char* name) const {
        T* found = w().findChild<T*>(QString::fromLatin1(name));
        if (found == nullptr) qFatal("no %s", name);
        return found;
    }
};

}  // namespace

class OptionsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void soundListChoosesFilesPerEvent();
    void associationButtonsSayWhatHappened();
    void globalAndDatabasePages();
    void aDatabaseTickIsTheUsersAndActsAtOnce();
};

void OptionsWindowTest::soundListChoosesFilesPerEvent() {
    OptionsRun o;
    QVERIFY(o.w().isVisible());
    auto* list = o.find<QListWidget>("SoundEvents");
    auto* file = o.find<QLineEdit>("SoundFile");
    auto* test = o.find<QPushButton>("TestSound");
    QCOMPARE(list->count(), 12);
    o.w().selectSound(7);  // "//Special"
    QVERIFY(!file->isEnabled());
    QVERIFY(!test->isEnabled());
    o.w().selectSound(11);  // "Timer Has Expired"
    QVERIFY(file->isEnabled());
    QCOMPARE(file->text(), QString::fromStdString(o.run.services.programFolder) + QStringLiteral("rep_save_skipped.wav"));
    // "No sound" on "Replay Succesfully Saved": still checked, no file.
    o.w().selectSound(6);
    o.find<QToolButton>("NoSound")->click();
    QCOMPARE(o.run.services.prefs->replaySaved.file, std::string());
    QCOMPARE(list->item(6)->checkState(), Qt::Checked);
    list->item(6)->setCheckState(Qt::Unchecked);
    QVERIFY(!o.run.services.prefs->replaySaved.enabled);
    // "Configure Sound" in the engine window opens this page.
    o.w().showPage(OptionsWindow::Databases);
    o.w().hide();
    o.run.controller->engine().window().findChild<QPushButton*>(QStringLiteral("ConfigureSound"))->click();
    QVERIFY(o.w().isVisible());
    QCOMPARE(o.find<QTabWidget>("OptionPages")->currentIndex(), int(OptionsWindow::Sounds));
}

void OptionsWindowTest::associationButtonsSayWhatHappened() {
    OptionsRun o;
    o.run.messages.shown.clear();
    auto radios = o.find<QWidget>("DoubleClickAction")->findChildren<QRadioButton*>();
    QCOMPARE(radios.size(), 3);
    radios[2]->click();
    o.find<QLineEdit>("LaunchParameters")->setText(QStringLiteral("-quickstart"));
    // Each choice reaches the file once its event is over.
    const IniFile ini(o.home.path() / "program" / "Options.ini");
    QTRY_COMPARE(ini.read("Form5", "DefOp").value_or(""), std::string("2"));
    QTRY_COMPARE(ini.read("Form5", "CmdLineParams").value_or(""), std::string("-quickstart"));
    // The desktop's tools run in a job; the answer comes when they are done.
    o.find<QPushButton>("WriteAssociation")->click();
    QTRY_VERIFY(!o.run.messages.shown.isEmpty());
    QCOMPARE(o.run.messages.shown.last(), QStringLiteral("Done"));
    QVERIFY(fs::exists(o.home.path() / "user/.local/share/applications/vantrix-locate.desktop"));

    // Without the desktop's tool the write is incomplete and says so.
    o.run.m_env["PATH"] = (o.home.path() / "nothing").string();
    o.find<QPushButton>("WriteAssociation")->click();
    QTRY_VERIFY(o.run.messages.shown.last().startsWith(QStringLiteral("error: The association was not written completely:")));
    QVERIFY(o.run.messages.shown.last().contains(QStringLiteral("update-mime-database")));

    o.run.m_env.erase("PATH");
    o.find<QPushButton>("ClearAssociation")->click();
    QTRY_COMPARE(o.run.messages.shown.last(), QStringLiteral("Done"));
    QVERIFY(!fs::exists(o.home.path() / "user/.local/share/applications/vantrix-locate.desktop"));
}

void OptionsWindowTest::globalAndDatabasePages() {
    OptionsRun o;
    QVERIFY(!o.find<QWidget>("GroupLanguages")->isEnabled());
    auto* idle = o.find<QCheckBox>("MinimizeWhenIdle");
    QVERIFY(idle->isChecked());
    idle->click();
    QVERIFY(!o.run.window->idleTimerActive());
    QVERIFY(!o.run.services.prefs->idleTimerEnabled);
    // On disk once the event is over, while the program runs: a crash now loses nothing.
    const fs::path ini = o.home.path() / "program/Options.ini";
    QTRY_COMPARE(IniFile(ini).read("Form1", "IdleTimerEnabled"), std::optional<std::string>("0"));
    idle->click();
    QVERIFY(o.run.window->idleTimerActive());
    auto* games = o.find<QListWidget>("DatabaseGames");
    QStringList codes;
    for (int i = 0; i < games->count(); ++i) codes << games->item(i)->text();
    QCOMPARE(codes, (QStringList{QStringLiteral("ZH"), QStringLiteral("CCG"), QStringLiteral("CNC3"),
                                 QStringLiteral("ROL"), QStringLiteral("BFME"), QStringLiteral("BFME2")}));
    games->item(1)->setCheckState(Qt::Unchecked);
    QVERIFY(!o.run.services.prefs->databaseInUse[kCCG]);
    // The verbs' start modes rewrite the association at once.
    o.run.messages.shown.clear();
    o.find<QCheckBox>("MinimizedRename")->click();
    QVERIFY(o.run.services.prefs->startMinimizedInAutorename);
    QTRY_VERIFY(!o.run.messages.shown.isEmpty());
    QCOMPARE(o.run.messages.shown.last(), QStringLiteral("Done"));
    const std::string entry =
        test::readFile(o.home.path() / "user/.local/share/applications/vantrix-autorename.desktop");
    QVERIFY(entry.find("/minimized --verb AutoRename %f") != std::string::npos);
}

void OptionsWindowTest::aDatabaseTickIsTheUsersAndActsAtOnce() {
    OptionsRun o;
    AppServices& s = o.run.services;
    PlayerDatabases& db = *s.databases;
    QVERIFY(db.inUse(kZH));
    db.addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour, "");
    auto* games = o.find<QListWidget>("DatabaseGames");
    QSignalSpy changed(&o.run.controller->databases(), &DatabaseController::tablesChanged);

    // Unticked: saved first, then let go; the choice is in Options.ini at once.
    games->item(0)->setCheckState(Qt::Unchecked);
    QTRY_COMPARE(changed.size(), 1);
    QVERIFY(!db.inUse(kZH));
    QCOMPARE(db.table(kZH, DbType::Uid)->rowCount(), std::size_t{0});
    QVERIFY(fs::exists(o.home.path() / "program/Databases/ZH/UID.xml"));
    QVERIFY(s.settings.flush());
    const IniFile ini(o.home.path() / "program/Options.ini");
    QCOMPARE(ini.read("Global", "ZH_DatabaseInUse"), std::optional<std::string>("0"));
    QCOMPARE(ini.read("Global", "ZH_DatabaseInUseChosen"), std::optional<std::string>("1"));
    QCOMPARE(QString::fromStdString(s.listsOffNotice(kZH)),
             QStringLiteral("Zero Hour's player lists are off. Turn them on in Options \u2192 Databases."));

    // Ticked again: the lists are back without a restart.
    games->item(0)->setCheckState(Qt::Checked);
    QTRY_COMPARE(changed.size(), 2);
    QVERIFY(db.inUse(kZH));
    QCOMPARE(db.table(kZH, DbType::Uid)->rowCount(), std::size_t{1});
    QVERIFY(s.listsOffNotice(kZH).empty());

    // The close of a new version's first start leaves the user's tick alone,
    // even for a game without a replay folder.
    s.prefs.change([&](ProgramSettings& q) { q.repPath[kZH].clear(); });
    s.state.newVersionStart = true;
    QVERIFY(o.run.closeFully());
    const IniFile after(o.home.path() / "program/Options.ini");
    QCOMPARE(after.read("Global", "ZH_DatabaseInUse"), std::optional<std::string>("1"));
}

}  // namespace vx

QTEST_MAIN(vx::OptionsWindowTest)
#include "OptionsWindowTest.moc"
