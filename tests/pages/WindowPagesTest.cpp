// Pages of the windows on their own, without the program around them.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include "options/ui/SoundsPage.h"
#include "replays/GameCatalogue.h"
#include "search/ui/FindCriteriaPanel.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"

namespace vx {

class WindowPagesTest : public QObject {
    Q_OBJECT

private slots:
    void findCriteriaOfTheOpenGroup_data();
    void findCriteriaOfTheOpenGroup();
    void soundsPageEditsTheChosenEvent();
};

namespace {

template <typename T>
T* child(QWidget& w, const char* name) {
    auto* found = w.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("no widget %s", name);
    return found;
}

}  // namespace

void WindowPagesTest::findCriteriaOfTheOpenGroup_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("field");  // the group's text field ("" when none)
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");  // the criterion as "kind:value", "" for none
    QTest::newRow("name") << int(FindCriteriaPanel::Name) << "PlayerName" << "*Brovik*" << "name:*Brovik*";
    QTest::newRow("uid") << int(FindCriteriaPanel::Uid) << "UidMask" << "0A??0001" << "uid:0A??0001";
    QTest::newRow("game type") << int(FindCriteriaPanel::GameType) << "GameType" << "2v2" << "type:2v2";
    QTest::newRow("rating, at least the default five") << int(FindCriteriaPanel::Rating) << "" << "" << "rating:5+";
    QTest::newRow("factions, any of none ticked") << int(FindCriteriaPanel::Faction) << "" << "" << "factions:any";
    // The version group keeps its text but is not a criterion of its own.
    QTest::newRow("version") << int(FindCriteriaPanel::Version) << "VersionTitle" << "1.04" << "";
    QTest::newRow("only the basic game") << int(FindCriteriaPanel::BasicGame) << "" << "" << "";
}

void WindowPagesTest::findCriteriaOfTheOpenGroup() {
    QFETCH(int, group);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const GameCatalogue games;
    FindCriteriaPanel panel(games);
    panel.setGame(kZH);
    panel.openGroup(static_cast<FindCriteriaPanel::Group>(group));
    // Another group's text never leaks into the criterion.
    child<QLineEdit>(panel, "PlayerName")->setText(QStringLiteral("Other"));
    if (!field.isEmpty()) child<QLineEdit>(panel, field.toLatin1().constData())->setText(text);
    const auto c = panel.criteria();
    QString got;
    if (c) {
        QCOMPARE(c->game, int(kZH));
        if (c->namePattern) got = QStringLiteral("name:") + QString::fromStdString(*c->namePattern);
        if (c->uidMask) got = QStringLiteral("uid:") + QString::fromStdString(*c->uidMask);
        if (c->gameType) got = QStringLiteral("type:") + QString::fromStdString(*c->gameType);
        if (c->rating) got = QStringLiteral("rating:%1%2").arg(c->rating->value).arg(QLatin1Char(c->rating->below ? '-' : '+'));
        if (c->factions) got = QStringLiteral("factions:") + QLatin1String(c->factions->restrict ? "only" : "any");
    }
    QCOMPARE(got, expected);
    // Exactly one group besides "Basic Game" is open.
    QVERIFY(panel.groupOpen(FindCriteriaPanel::BasicGame));
    for (int g = 0; g < FindCriteriaPanel::kGroups - 1; ++g) {
        QCOMPARE(panel.groupOpen(static_cast<FindCriteriaPanel::Group>(g)), g == group);
    }
}

void WindowPagesTest::soundsPageEditsTheChosenEvent() {
    const GameCatalogue games;
    ProgramSettings start;
    start.replaySaved.file = "/sounds/saved.wav";
    ProgramOptions prefs(start, games);
    SoundsPage page(prefs, nullptr);
    page.load();
    auto* list = child<QListWidget>(page, "SoundEvents");
    auto* file = child<QLineEdit>(page, "SoundFile");
    // A header: nothing to choose or test.
    page.selectSound(3);  // "//K.O.V.T."
    QVERIFY(!file->isEnabled());
    QVERIFY(!child<QPushButton>(page, "TestSound")->isEnabled());
    // An event shows its file; "No sound" clears it in the settings.
    page.selectSound(6);  // "Replay Succesfully Saved"
    QVERIFY(file->isEnabled());
    QCOMPARE(file->text(), QStringLiteral("/sounds/saved.wav"));
    child<QToolButton>(page, "NoSound")->click();
    QCOMPARE(prefs->replaySaved.file, std::string());
    // Unticking an event switches its sound off, and only its own.
    list->item(8)->setCheckState(Qt::Unchecked);  // "Player In "Special List""
    QVERIFY(!prefs->specialPlayer.enabled);
    QVERIFY(prefs->replaySaved.enabled);
    // Typing a file is the chosen event's file.
    page.selectSound(10);  // "Replay Can Be Saved"
    QTest::keyClicks(file, QStringLiteral("/x.wav"));
    QCOMPARE(prefs->replayCanBeSaved.file, std::string("/x.wav"));
    QCOMPARE(prefs->replaySaved.file, std::string());
}

}  // namespace vx

QTEST_MAIN(vx::WindowPagesTest)
#include "WindowPagesTest.moc"
