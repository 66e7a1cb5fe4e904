// The replay view of the main window, built from made-up replays, offscreen.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "app/AppController.h"
#include "app/InfoPanel.h"
#include "app/MapBox.h"
#include "app/MatchView.h"
#include "app/PlayerGridModel.h"
#include "app/MainWindow.h"
#include "app/PlayerPanel.h"
#include "app/ReplayBrowser.h"
#include "app/MapBox.h"
#include "app/ReplayView.h"
#include "AppTestSupport.h"
#include "platform/FileBusy.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayDispatcher.h"
#include "support/OtherReplayBuilders.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"
#include "replays/ui/MatchWindow.h"
#include "uikit/IconFactory.h"

namespace vx {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

namespace {

// A started program with its folder of replays shown in its file list.
struct ViewRun : StartedProgram {
    // The browser is pointed at the program's replays folder at once, so select finds the files
    // that write puts there.
    explicit ViewRun(std::vector<std::string> args = {}) : StartedProgram(std::move(args)) {
        run.window->setBrowserFolder(QString::fromStdString(replays.string()));
    }

    // Selects a file or folder in the list, as a click does.
    void select(const fs::path& file) const {
        // The selection goes through the browser, so the view is filled the same way a click in
        // the list fills it.
        run.window->browser()->selectPath(QString::fromStdString(file.string()));
    }
    QVariant data(int row, int column, int role) const { return grid()->model()->index(row, column).data(role); }
    QString cell(int row, int column) const { return data(row, column, Qt::DisplayRole).toString(); }
    QImage icon(int row, int column) const {
        const QIcon icon = data(row, column, Qt::DecorationRole).value<QIcon>();
        // Drawing at 20x18 makes the result comparable pixel for pixel with iconOf. A cell without
        // an icon gives a null image.
        return icon.isNull() ? QImage() : icon.pixmap(20, 18).toImage();
    }
    // Moves the grid's current row, as a click does.
    void setCurrentRow(int row) const { grid()->setCurrentIndex(grid()->model()->index(row, 0)); }
    // Seven columns, from the player kind in column 0 to the database state icon in column 6.
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < 7; ++c) out << cell(r, c);
        return out;
    }
    QString panel(StatusPanel i) const { return run.window->statusPanel(i)->text(); }
    QTableView* grid() const { return run.window->playerGrid(); }
    InfoPanel* info() const { return run.window->infoPanel(); }
    ReplayView& view() const { return run.controller->replayView(); }
    // Finds a popup menu item by its exact text, or returns null; several tests rely on that null
    // to show an item is missing.
    QAction* menuItem(const QString& text) const {
        for (QAction* a : run.window->gridMenu()->actions()) {
            if (a->text() == text) return a;
        }
        return nullptr;
    }
    // The captions of the player panel, each with its names.
    QStringList playerPanel() const {
        QStringList out;
        // Each section becomes one line such as "MH (static): Cheater Beta", with its caption, a
        // colon and then the names.
        for (const auto& s : run.window->playerPanel()->sections()) {
            QString line = QString::fromStdString(s.caption) + QStringLiteral(":");
            for (const auto& i : s.items) line += QStringLiteral(" ") + QString::fromStdString(i.caption);
            out << line;
        }
        return out;
    }
};

QStringList texts(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* t : list) out << QString::fromUtf8(t);
    return out;
}

// In these tests index 0 of the set is the Random icon, a faction f sits at f + 1, and the second
// half holds the marked copies.
QImage iconOf(int game, int index, const AppServices& s) {
    return icons::factionIconSet(s.games[game]).at(static_cast<std::size_t>(index)).toImage();
}

// A Zero Hour match: two humans and a computer, the first human recorded it.
std::string zeroHourMatch() {
    // The end time is 3725 seconds after the start, which the status bar shows as 1:2:05. Slot 0
    // is set as the recorder, so its row gets the grey background.
    return SageReplayBuilder(SageMagic::Generals)
        .map("maps/tournament desert")
        .times(0x680D7D39, 0x680D7D39 + 3725)
        .money("10000")
        .withSlots({SageSlot::human("Alpha", 1, 2, 0, "0A1B2C3D"), SageSlot::human("Beta", 2, 4, 1, "C0A80101"),
                    SageSlot::computer('M', 3, 3, 1), SageSlot::empty()})
        .recorderSlot(0)
        .build();
}

}  // namespace

class ReplayViewTest : public QObject {
    Q_OBJECT

private slots:
    void zeroHourReplayFillsTheView();
    void idCaptionFollowsTheGame();
    void liveLastReplayHidesFactions();
    void playerPanelShowsWhatTheDatabasesKnow();
    void popupMenuFollowsTheSelectedRow_data();
    void popupMenuFollowsTheSelectedRow();
    void copyCommandsAndTheNinthRow();
    void addingToTheSpecialListAsksForAReason();
    void ratingAppendsToTheFile();
    void sameMapIsNotSearchedAgain();
    void folderAndInvalidReplayEmptyTheView();
    void folderShortcutsAndNewFolder();
    void everySampleAndRealReplayShowsACompleteView();
    void matchFactsFillInAfterTheHeader();
};

void ReplayViewTest::zeroHourReplayFillsTheView() {
    ViewRun v;
    AppServices& s = v.run.services;
    {
        // The preview's file name differs from the map name in case and uses an underscore for the
        // space, yet the lookup still finds it: the picture is Still.
        const fs::path preview = fs::path(s.programFolder) / "maps" / "ZH" / "Tournament_Desert.png";
        fs::create_directories(preview.parent_path());
        QImage(40, 30, QImage::Format_RGB32).save(QString::fromStdString(preview.string()));
    }
    const fs::path file = v.write("match.rep", zeroHourMatch());
    v.select(file);

    QCOMPARE(v.row(0), texts({"Human", "Alpha", "USA", "Red", "Team1", "0A1B2C3D", ""}));
    QCOMPARE(v.row(1), texts({"Human", "Beta", "GLA", "Blue", "Team2", "C0A80101", ""}));
    // The computer built with 'M' is shown as Medium Army on Team2.
    QCOMPARE(v.row(2), texts({"Computer", "Medium Army", "China", "Green", "Team2", "", ""}));
    // The empty fourth slot gives a row of seven empty cells.
    QCOMPARE(v.row(3), QStringList(7, QString()));
    // The recorder's row is grey; text takes the player's colour.
    QCOMPARE(v.data(0, 1, Qt::BackgroundRole).value<QBrush>().color(), QColor(233, 233, 233));
    QCOMPARE(v.data(1, 1, Qt::BackgroundRole).value<QBrush>().style(), Qt::NoBrush);
    QCOMPARE(v.data(0, 3, Qt::ForegroundRole).value<QBrush>().color(), QColor(0xFF, 0, 0));
    // A light colour (green here, gold and yellow alike) darkens in its own
    // hue until it reads on white.
    const QColor green = v.data(2, 3, Qt::ForegroundRole).value<QBrush>().color();
    QCOMPARE(green.red(), 0);
    QVERIFY2(green.green() > 0 && green.green() <= 150, qPrintable(green.name()));
    // Faction 2 of row 0 uses icon 3, the faction plus one, and faction 3 of the computer uses
    // icon 4.
    QCOMPARE(v.icon(0, 2), iconOf(kZH, 2 + 1, s));
    QCOMPARE(v.icon(2, 2), iconOf(kZH, 3 + 1, s));
    // No database lists Alpha's identity yet, so the state column shows the game's plain player
    // image.
    QCOMPARE(v.icon(0, 6), iconOf(kZH, s.games[kZH].PlayerImage, s));
    QVERIFY(v.icon(2, 6).isNull());  // computers have no database state

    QCOMPARE(v.info()->mapCaption(), QStringLiteral("TOURNAMENT DESERT"));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::Still);
    QCOMPARE(v.view().mapBox().shown(), MapBox::Shown::Preview);
    // The key joins the game's maps folder name and the upper-cased map name with a backslash.
    QCOMPARE(v.view().mapBox().previewKey(), std::string("ZH\\TOURNAMENT DESERT"));
    QCOMPARE(v.info()->versionLine(), QStringLiteral("Version 1.04"));
    QCOMPARE(v.info()->buildLine(), QStringLiteral("Mar 10 2005 13:47:03"));
    QCOMPARE(v.info()->gameModeLine(), QStringLiteral("Game Mode - Online or LAN"));
    QVERIFY(v.info()->settingsLine().contains(QStringLiteral("$10000")));
    QVERIFY(v.info()->patchOpen());
    QCOMPARE(v.run.window->browser()->ingameFileName(), QStringLiteral("Ingame File Name:  match.rep"));

    QCOMPARE(v.panel(StatusPanel::FileSize), QStringLiteral("File Size: 4 KB"));
    QCOMPARE(v.panel(StatusPanel::GamePlayed), QStringLiteral("Game Played: 3/5/2024 - 21:07"));
    QCOMPARE(v.panel(StatusPanel::GameLength), QStringLiteral("Game length: 1:2:05"));
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate:  0"));
    // Team1 holds one player and Team2 two (Beta and the computer), which gives 1v2.
    QCOMPARE(v.panel(StatusPanel::GameType), QStringLiteral("1v2"));
    QVERIFY(!v.run.window->statusPanel(StatusPanel::GameIcon)->pixmap().isNull());

    // Identities that all start with 05 are a Hamachi game.
    const fs::path hamachi = v.write("hamachi.rep", SageReplayBuilder(SageMagic::Generals)
                                                        .withSlots({SageSlot::human("A", 1, 2, 0, "05A1B2C3"),
                                                                    SageSlot::human("B", 2, 4, 1, "05FFEE01")})
                                                        .build());
    v.select(hamachi);
    // The Hamachi replay sets no map, so neither the info panel nor the map box has a preview.
    QCOMPARE(v.info()->gameModeLine(), QStringLiteral("Game Mode - Hamachi"));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::NoPreview);
    QCOMPARE(v.view().mapBox().shown(), MapBox::Shown::NoPreview);
}

void ReplayViewTest::idCaptionFollowsTheGame() {
    ViewRun v;
    AppServices& s = v.run.services;
    const fs::path cnc3 = v.write(
        "match.CNC3Replay",
        SageReplayBuilder(SageMagic::Cnc3)
            .withSlots({SageSlot::human("Alpha", 1, 6, 0), SageSlot::human("Beta", 2, 7, 1)})
            .onlinePlayers({{1234567, u"Alpha"}, {7654321, u"Beta"}})
            .build());
    v.select(cnc3);
    const QString caption = QString::fromStdString(s.games[kCNC3].IdCaption);
    // For CNC3 the header of column 5 is the game's own id caption, and the copy item in the menu
    // takes the same caption.
    QCOMPARE(v.grid()->model()->headerData(5, Qt::Horizontal).toString(), caption);
    QVERIFY(v.menuItem(QStringLiteral("Copy ") + caption) != nullptr);
    // The online id given through onlinePlayers fills Alpha's id column.
    QCOMPARE(v.cell(0, 5), QStringLiteral("1234567"));

    // Back to a game without player ids.
    v.select(v.write("match.rep", zeroHourMatch()));
    QCOMPARE(v.grid()->model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("UID"));
    QVERIFY(v.menuItem(QStringLiteral("Copy UID")) != nullptr);
    // Selecting the Zero Hour replay switches the shown game back as well as the caption.
    QCOMPARE(v.view().shownGame(), int(kZH));
}

void ReplayViewTest::liveLastReplayHidesFactions() {
    ViewRun v;
    AppServices& s = v.run.services;
    // Pointing the game's replay folder here makes 00000000.rep in it count as the game's last
    // replay.
    s.prefs.change([&](ProgramSettings& q) { q.repPath[kZH] = v.replays.string() + "/"; });
    // A random human whose faction the seed reveals, and a chosen one.
    const std::string bytes = SageReplayBuilder(SageMagic::Generals)
                                  .withSlots({SageSlot::human("Alpha", 1, -1, 0), SageSlot::human("Beta", 2, 4, 1)})
                                  .build();
    const fs::path saved = v.write("saved.rep", bytes);
    v.select(saved);
    // Faction -1 makes Alpha random, and the seed reveals which faction was picked, so the flag is
    // set and the faction is known.
    QVERIFY(v.view().shownReplay().RevealedRandom[0]);
    const int revealed = v.view().shownReplay().summary.Players[0].Faction;
    QVERIFY(revealed >= 0);
    // The second half of the icon set holds the marked copies, so a revealed faction f is drawn
    // with icon f + 1 + half.
    const int half = static_cast<int>(icons::factionIconSet(s.games[kZH]).size() / 2);
    QCOMPARE(v.icon(0, 2), iconOf(kZH, revealed + 1 + half, s));  // the marked copy
    QCOMPARE(v.icon(1, 2), iconOf(kZH, 4 + 1, s));

    // The game still writes its last replay: no faction shows, chosen or random.
    const fs::path last = v.write("00000000.rep", bytes);
    QProcess game;
    // The shell opens the file for appending on descriptor 3, prints "ready" and then sleeps while
    // still holding it. Waiting for that output makes sure the file is held open before it is
    // selected.
    game.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 3>>\"$0\"; echo ready; exec sleep 30"),
                                      QString::fromStdString(last.string())});
    QVERIFY(game.waitForReadyRead(5000));
    v.select(last);
    // The file is held open by another process, which is the state the game is in while it still
    // writes its last replay.
    QVERIFY(v.view().live());
    QCOMPARE(v.cell(0, 2), QStringLiteral("Random"));
    QCOMPARE(v.cell(1, 2), QStringLiteral("Random"));
    QCOMPARE(v.icon(0, 2), iconOf(kZH, 0, s));
    QCOMPARE(v.icon(1, 2), iconOf(kZH, 0, s));
    // A folder as the folder dialog gives it, without the trailing "/", is
    // the same folder.
    s.prefs.change([&](ProgramSettings& q) { q.repPath[kZH] = v.replays.string(); });
    // Another file is selected first so that the last replay is read again under the changed
    // setting.
    v.select(saved);
    v.select(last);
    QVERIFY(v.view().live());
    QCOMPARE(v.cell(1, 2), QStringLiteral("Random"));
    game.kill();
    game.waitForFinished();
    // With the holder killed and reaped, the file no longer counts as busy.
    QVERIFY(!platform::IsFileBusy(last));

    // Once the game lets go, the same file is an ordinary replay again.
    v.select(saved);
    v.select(last);
    QVERIFY(!v.view().live());
    QCOMPARE(v.cell(1, 2), QStringLiteral("GLA"));
}

void ReplayViewTest::playerPanelShowsWhatTheDatabasesKnow() {
    ViewRun v;
    AppServices& s = v.run.services;
    PlayerDatabases& db = *s.databases;
    // Two names under one UID: the panel lists both for that identity.
    db.addPlayer("OldAlpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour, "");
    db.addPlayer("Alpha", "0A1B2C3D", kZH, DbType::Uid, kNoColour, "");
    // Beta's identity is put both in the map-hacker list and in the special list with a reason.
    db.addPlayer("Cheater", "C0A80101", kZH, DbType::MapHacker, kNoColour, "");
    db.addPlayer("Beta", "C0A80101", kZH, DbType::Special, kNoColour, "Scud abuse");
    v.select(v.write("match.rep", zeroHourMatch()));

    v.setCurrentRow(0);
    // left(14) checks only the caption, whatever names follow it.
    QCOMPARE(v.playerPanel().value(0).left(14), QStringLiteral("UID (static): "));
    QVERIFY(v.playerPanel().value(0).contains(QStringLiteral("OldAlpha")));
    // An identity listed only by plain UID raises no notice.
    QVERIFY(!v.run.window->playerPanel()->noticeShown());

    v.setCurrentRow(1);
    const QStringList panels = v.playerPanel();
    // The replay itself taught the lists the name it shows now.
    QVERIFY2(panels.contains(QStringLiteral("MH (static): Cheater Beta")), qPrintable(panels.join(QStringLiteral("|"))));
    QVERIFY2(panels.contains(QStringLiteral("Special (static): Beta")), qPrintable(panels.join(QStringLiteral("|"))));
    // Although Beta is in the special list too, the state column shows the map-hacker image.
    QCOMPARE(v.icon(1, 6), iconOf(kZH, s.games[kZH].MapHackerImage, s));
    QCOMPARE(v.view().balloonFor(1, 6).second, QStringLiteral("Player is Map Hacker! (by UID)"));
    QCOMPARE(v.view().balloonFor(0, 0).second, QStringLiteral("This player saved this replay file"));
    QCOMPARE(v.view().balloonFor(0, 6).second, QStringLiteral("Nothing suspicious here"));
    // Cells that have no balloon give an empty text, here the computer's name and the empty slot's
    // state.
    QCOMPARE(v.view().balloonFor(2, 1).second, QString());
    QCOMPARE(v.view().balloonFor(3, 6).second, QString());

    // A computer has no identity: the panel is empty.
    v.setCurrentRow(2);
    QCOMPARE(v.playerPanel(), QStringList{QStringLiteral("UID (static):")});

    // Clicking a name asks the Database window to find it.
    QSignalSpy located(&v.view(), &ReplayView::locateName);
    v.setCurrentRow(1);
    emit v.run.window->playerPanel()->itemClicked(QStringLiteral("Cheater"), 1);
    QCOMPARE(located.size(), 1);
    // The third argument carries the current row's UID, not the name that was clicked.
    QCOMPARE(located.at(0).at(2).toString(), QStringLiteral("C0A80101"));

    // Switched-off databases show the notice, and nothing is looked up.
    db.setInUse(kZH, false);
    // Both the database's switch and the program setting are turned off for Zero Hour.
    s.prefs.change([&](ProgramSettings& q) { q.databaseInUse[kZH] = false; });
    v.setCurrentRow(0);
    QVERIFY(v.run.window->playerPanel()->noticeShown());
    QCOMPARE(v.playerPanel(), QStringList{QStringLiteral("UID (static):")});
}

// Rows 0, 2 and 3 of zeroHourMatch are the human, the computer and the empty slot; only the human
// has a name and a UID.
void ReplayViewTest::popupMenuFollowsTheSelectedRow_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("name");
    QTest::addColumn<bool>("uid");
    QTest::newRow("human") << 0 << true << true;
    QTest::newRow("computer") << 2 << false << false;
    QTest::newRow("empty") << 3 << false << false;
}

void ReplayViewTest::popupMenuFollowsTheSelectedRow() {
    QFETCH(int, row);
    QFETCH(bool, name);
    QFETCH(bool, uid);
    ViewRun v;
    v.select(v.write("match.rep", zeroHourMatch()));
    QAction* addSpecial = v.menuItem(QStringLiteral("Add Selected PLayer To Special List..."));
    QAction* copyName = v.menuItem(QStringLiteral("Copy Name"));
    QAction* copyUid = v.menuItem(QStringLiteral("Copy UID"));
    QVERIFY(addSpecial && copyName && copyUid);
    v.setCurrentRow(row);
    QCOMPARE(copyName->isEnabled(), name);
    QCOMPARE(copyUid->isEnabled(), uid);
    // Adding to the special list needs a UID, so this item is enabled exactly when Copy UID is.
    QCOMPARE(addSpecial->isEnabled(), uid);
}

void ReplayViewTest::copyCommandsAndTheNinthRow() {
    ViewRun v;
    v.select(v.write("match.rep", zeroHourMatch()));
    QAction* copyIp = v.menuItem(QStringLiteral("Copy IP address"));
    QVERIFY(copyIp != nullptr);
    QVERIFY(!copyIp->isVisible());  // only under /dominos

    // The ninth row cannot be selected.
    v.setCurrentRow(1);
    // Trying row 8 leaves the current index on row 1.
    v.setCurrentRow(8);
    QCOMPARE(v.grid()->currentIndex().row(), 1);

    v.setCurrentRow(0);
    v.menuItem(QStringLiteral("Copy Name"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("Alpha"));
    v.menuItem(QStringLiteral("Copy UID"))->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0A1B2C3D"));

    // With /dominos the Copy IP item is visible, and it is enabled only on a row with an identity.
    ViewRun dominos({"/dominos"});
    copyIp = dominos.menuItem(QStringLiteral("Copy IP address"));
    QVERIFY(copyIp->isVisible());
    dominos.select(dominos.write("match.rep", zeroHourMatch()));
    dominos.setCurrentRow(2);
    QVERIFY(!copyIp->isEnabled());
    dominos.setCurrentRow(0);
    QVERIFY(copyIp->isEnabled());
    copyIp->trigger();
    // The copied address is derived from Alpha's identity in row 0.
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("10.27.44.61"));
}

void ReplayViewTest::addingToTheSpecialListAsksForAReason() {
    ViewRun v;
    v.select(v.write("match.rep", zeroHourMatch()));
    v.setCurrentRow(0);
    QAction* addSpecial = v.menuItem(QStringLiteral("Add Selected PLayer To Special List..."));
    // A blank reason adds nothing.
    AppServices& s = v.run.services;
    // messages.texts holds the answers to the next input prompts in order: a blank reason first,
    // then a real one.
    v.run.messages.texts = {QStringLiteral("   "), QStringLiteral("Lag switch")};
    addSpecial->trigger();
    QVERIFY(s.databases->table(kZH, DbType::Special)->rowCount() == 0);
    // The engine reading another replay meanwhile does not change who is added.
    ReadReplay(s.replay, v.write("other.rep", SageReplayBuilder(SageMagic::Generals)
                                                  .withSlots({SageSlot::human("Zed", 3, 2, 0, "0B0B0B0B")})
                                                  .build())
                             .string(), kBuildGameType);
    addSpecial->trigger();
    // Prompts are recorded as "input: " followed by the title and the label.
    QCOMPARE(v.run.messages.shown.last(), QStringLiteral("input: Adding PLayer To Special List / Reason"));
    const DatabaseTable* specials = s.databases->table(kZH, DbType::Special);
    // Only the non-blank answer added a row, and it is for Alpha, the shown row, not Zed.
    QCOMPARE(specials->rowCount(), std::size_t{1});
    QCOMPARE(QString::fromStdString(specials->row(0).desc), QStringLiteral("Lag switch"));
    QCOMPARE(QString::fromStdString(specials->row(0).name), QStringLiteral("Alpha"));
    QCOMPARE(v.icon(0, 6), iconOf(kZH, s.games[kZH].SpecialImage, s));
    // Read again, the row shows the reason in its balloon.
    v.select(v.write("again.rep", zeroHourMatch()));
    // The reason comes after "Reason:" on its own line, following a CR LF, and the first part of
    // the pair is the title.
    QCOMPARE(v.view().balloonFor(0, 6),
             (std::pair<QString, QString>{QStringLiteral("Player is in Special List!"),
                                          QStringLiteral("Reason:\r\n  Lag switch")}));
}

void ReplayViewTest::ratingAppendsToTheFile() {
    ViewRun v;
    const fs::path file = v.write("match.rep", zeroHourMatch());
    // The size before rating, from which the appended bytes are counted.
    const auto size = fs::file_size(file);
    v.select(file);
    // Each rating appends "R" and two digits: 7 gives R07 and 10 gives R10, six bytes in all.
    v.view().rate(7);
    v.view().rate(10);
    QCOMPARE(fs::file_size(file), size + 6);
    QCOMPARE(test::readFile(file).substr(size), std::string("R07R10"));
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate: 10"));
    QCOMPARE(int(v.view().shownReplay().summary.Rating), 10);
    // Lists the ratings of the checked rate-menu items, each rating read from the action's data.
    const auto checked = [&v] {
        QList<int> out;
        for (QAction* a : v.run.window->rateMenu()->actions()) {
            if (a->isChecked()) out << a->data().toInt();
        }
        return out;
    };
    QCOMPARE(checked(), QList<int>{10});
    // Read again, the last rating counts.
    v.select(v.write("other.rep", zeroHourMatch()));
    // A replay that was never rated leaves no item checked.
    QCOMPARE(checked(), QList<int>{});
    v.select(file);
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate: 10"));

    // A file that cannot be written keeps its rating and says why.
    fs::remove(file);
    // Putting a folder in the file's place makes the append fail with the system's error text.
    fs::create_directory(file);
    v.view().rate(3);
    QCOMPARE(v.run.messages.shown.last(), QStringLiteral("error: Is a directory"));
    QCOMPARE(int(v.view().shownReplay().summary.Rating), 10);
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate: 10"));
}

void ReplayViewTest::sameMapIsNotSearchedAgain() {
    ViewRun v;
    AppServices& s = v.run.services;
    const fs::path maps = fs::path(s.programFolder) / "maps" / "ZH";
    fs::create_directories(maps);
    // The content is PNG, but the .gif name makes the picture count as animated.
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString((maps / "tournament desert.gif").string()), "PNG");
    v.select(v.write("one.rep", zeroHourMatch()));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::Animated);
    fs::remove(maps / "tournament desert.gif");
    // The second replay has the same map, so no new lookup happens and the removed file still
    // shows as Animated.
    v.select(v.write("two.rep", zeroHourMatch()));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::Animated);
    QCOMPARE(v.info()->mapCaption(), QStringLiteral("TOURNAMENT DESERT"));
    // After an import the shown replay's map is looked up again: gone, then
    // a new still picture.
    v.view().mapPreviewsChanged();
    // The forced lookup finds the .gif gone and no other preview.
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::NoPreview);
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString((maps / "tournament desert.png").string()), "PNG");
    v.view().mapPreviewsChanged();
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::Still);
    fs::remove(maps / "tournament desert.png");

    // A Generals replay uses the Zero Hour maps folder; BFME2 gets its own.
    const fs::path bfme2 = v.write("match.bfme2replay", SageReplayBuilder(SageMagic::Bfme2)
                                                            .map("maps/map mp fords of isen ii")
                                                            .withSlots({SageSlot::human("A", 1, 2, 0)})
                                                            .build());
    v.select(bfme2);
    // Showing a BFME2 replay creates that game's maps folder.
    QVERIFY(fs::is_directory(fs::path(s.programFolder) / "maps" / "BFME2"));
    // The "map mp " at the start of the map name is left out of the caption.
    QCOMPARE(v.info()->mapCaption(), QStringLiteral("FORDS OF ISEN II"));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::NoPreview);
    QVERIFY(v.info()->patchOpen());
}

void ReplayViewTest::folderAndInvalidReplayEmptyTheView() {
    ViewRun v;
    v.select(v.write("match.rep", zeroHourMatch()));
    fs::create_directories(v.replays / "older");
    v.select(v.replays / "older");
    // Selecting a folder empties each of these panels.
    for (StatusPanel p : {StatusPanel::FileSize, StatusPanel::GamePlayed, StatusPanel::GameLength, StatusPanel::GameType}) {
        QCOMPARE(v.panel(p), QString());
    }
    // On a folder the rating reads "Rate:" with two spaces before the 0, while the damaged replay
    // below shows one space.
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate:  0"));
    QVERIFY(v.run.window->statusPanel(StatusPanel::GameIcon)->pixmap().isNull());
    QCOMPARE(v.info()->versionLine(), QString());
    QCOMPARE(v.info()->settingsLine(), QString());
    QCOMPARE(v.info()->gameModeLine(), QString());
    QCOMPARE(v.run.window->browser()->ingameFileName(), QString());
    QCOMPARE(v.row(0), QStringList(7, QString()));
    QVERIFY(v.icon(0, 2).isNull());
    QCOMPARE(v.info()->mapCaption(), QStringLiteral("No MAP For Folder"));
    QCOMPARE(v.info()->picture(), InfoPanel::Picture::None);
    QCOMPARE(v.view().mapBox().shown(), MapBox::Shown::Folder);
    QVERIFY(v.run.window->rateButton()->isEnabled());

    // A damaged replay empties the view, and the next good one is shown in full.
    v.select(v.write("match.rep", zeroHourMatch()));
    // A replay that starts with a header word followed by bytes that do not parse.
    v.select(v.write("broken.rep", "GENREP garbage"));
    QCOMPARE(v.row(0), QStringList(7, QString()));
    // The damaged replay still leaves a settings line, with zero starting cash.
    QCOMPARE(v.info()->settingsLine(), QStringLiteral("Starting Cash: $0"));
    QCOMPARE(v.panel(StatusPanel::Rating), QStringLiteral("Rate: 0"));
    QCOMPARE(v.run.window->statusMessage(), QStringLiteral("Invaild Replay file!"));
    v.select(v.write("match2.rep", zeroHourMatch()));
    QCOMPARE(v.info()->mapCaption(), QStringLiteral("TOURNAMENT DESERT"));
    QCOMPARE(v.cell(0, 1), QStringLiteral("Alpha"));
    // A read of a file that has gone leaves the view as it is.
    const std::string gone = (v.replays / "gone.rep").string();
    // showRead is given the result of reading a file that does not exist.
    v.view().showRead(gone, ReadReplay(v.run.services.replay, gone, kBuildGameType));
    QCOMPARE(v.info()->mapCaption(), QStringLiteral("TOURNAMENT DESERT"));
    QCOMPARE(v.cell(0, 1), QStringLiteral("Alpha"));

    // A named pipe that looks like a replay is no replay, at once: nothing
    // waits for a writer.
    const fs::path pipe = v.replays / "pipe.rep";
    // mkfifo returns 0 on success.
    QCOMPARE(::mkfifo(pipe.c_str(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    v.select(pipe);
    // Opening a FIFO for reading blocks until a writer opens it, so a view that opened it would
    // run past the 2 s limit.
    QVERIFY(clock.elapsed() < 2000);
    QCOMPARE(v.row(0), QStringList(7, QString()));
    QCOMPARE(v.run.window->statusMessage(), QStringLiteral("Invaild Replay file!"));
}

void ReplayViewTest::folderShortcutsAndNewFolder() {
    ViewRun v;
    AppServices& s = v.run.services;
    const fs::path other = v.home.path() / "zh-replays";
    fs::create_directories(other);
    // The spaces around the stored folder are trimmed when the shortcut is used.
    s.prefs.change([&](ProgramSettings& q) { q.repPath[kZH] = "  " + other.string() + "  "; });
    v.run.window->shortcut(kZH)->click();
    QCOMPARE(v.run.window->browserFolder(), QString::fromStdString(other.string()));
    // No folder known and none found: the list stays where it is.
    s.prefs.change([&](ProgramSettings& q) { q.repPath[kSUPCOM].clear(); });
    v.run.window->shortcut(kSUPCOM)->click();
    QCOMPARE(v.run.window->browserFolder(), QString::fromStdString(other.string()));
    // Each game's shortcut has that game's title as its tool tip.
    QCOMPARE(v.run.window->shortcut(kBFME2)->toolTip(), QString::fromStdString(s.games[kBFME2].Title));

    ReplayBrowser* browser = v.run.window->browser();
    // The answers to three prompts: a new name, the same name again and an empty answer.
    v.run.messages.texts = {QStringLiteral("Season 1"), QStringLiteral("Season 1"), QString()};
    browser->askNewFolder();
    QVERIFY(fs::is_directory(other / "Season 1"));
    browser->askNewFolder();
    QCOMPARE(v.run.messages.shown.last(), QStringLiteral("error: Such folder already exists"));
    const auto before = v.run.messages.shown.size();
    browser->askNewFolder();  // an empty name does nothing
    // The empty answer adds only its own prompt to shown, and no error after it.
    QCOMPARE(v.run.messages.shown.size(), before + 1);
}

void ReplayViewTest::everySampleAndRealReplayShowsACompleteView() {
    std::vector<fs::path> files;
    // The shipped samples and an optional corpus. A folder that does not exist is skipped by
    // checking through the error code, which avoids an exception.
    for (const fs::path& folder : {fs::path(VX_SOURCE_DIR) / "data" / "samples", fs::path(VX_CORPUS_DIR)}) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        const fs::path root = fs::canonical(folder);
        for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
            // Extensions are compared in lower case, so ".CNC3Replay" and ".cnc3replay" both
            // count.
            const std::string ext = QString::fromStdString(e.path().extension().string()).toLower().toStdString();
            if (ext == ".rep" || ext == ".bfme2replay" || ext == ".rec" || ext == ".supremecommanderreplay" ||
                ext == ".cnc3replay") {
                files.push_back(e.path());
            }
        }
    }
    // Sorting makes the order of files, and so of failures and screenshots, the same on every run.
    std::sort(files.begin(), files.end());
    QVERIFY(files.size() >= 8);  // the shipped samples at least
    const QByteArray shots = qgetenv("VX_SCREENSHOT_DIR");
    ViewRun v;
    for (const fs::path& file : files) {
        const QByteArray name = QByteArray::fromStdString(file.filename().string());
        // The browser is pointed at each file's own folder so selectPath can find the file there.
        v.run.window->setBrowserFolder(QString::fromStdString(file.parent_path().string()));
        v.select(file);
        QCOMPARE(v.run.window->browser()->selectedPaths(), QStringList{QString::fromStdString(file.string())});
        QVERIFY2(v.run.window->statusMessage() != QStringLiteral("Invaild Replay file!"), name);
        int players = 0;
        // Counts the rows that have a name in column 1.
        for (int r = 0; r < 8; ++r) players += v.cell(r, 1).isEmpty() ? 0 : 1;
        QVERIFY2(players > 0, name);
        QVERIFY2(!v.info()->mapCaption().isEmpty(), name);
        QVERIFY2(v.info()->picture() != InfoPanel::Picture::None, name);
        QVERIFY2(!v.info()->settingsLine().isEmpty(), name);
        QVERIFY2(v.info()->gameModeLine().startsWith(QStringLiteral("Game Mode - ")), name);
        QVERIFY2(v.panel(StatusPanel::FileSize).startsWith(QStringLiteral("File Size: ")), name);
        QVERIFY2(!v.run.window->statusPanel(StatusPanel::GameIcon)->pixmap().isNull(), name);
        // Every human or computer row must show both a faction text and a faction icon.
        for (int r = 0; r < 8; ++r) {
            if (v.cell(r, 0) == QStringLiteral("Human") || v.cell(r, 0) == QStringLiteral("Computer")) {
                QVERIFY2(!v.cell(r, 2).isEmpty() && !v.icon(r, 2).isNull(), name);
            }
        }
        // When VX_SCREENSHOT_DIR is set, a picture of the window is saved for each file; events
        // are processed first so the grab shows the current row.
        if (!shots.isEmpty()) {
            v.setCurrentRow(0);
            QCoreApplication::processEvents();
            v.run.window->grab().save(QString::fromUtf8(shots) + QStringLiteral("/view-") +
                                      QString::fromUtf8(name) + QStringLiteral(".png"));
        }
    }
}

}  // namespace vx

namespace vx {

void ReplayViewTest::matchFactsFillInAfterTheHeader() {
    ViewRun v;
    const int apm = PlayerGridModel::kApmColumn;
    test::SageBodyBuilder body(SageMagic::Generals);
    // Player 0 acts every 30 frames from frame 0 through 1770, which is 60 actions. Player 1 sends
    // one beacon at frame 600 and leaves at frame 1800.
    for (std::uint32_t f = 0; f < 1800; f += 30) body.action(f, 0);
    body.beacon(600, 1, u"gl hf").leave(1800, 1);
    const fs::path won = v.write("won.rep", SageReplayBuilder(SageMagic::Generals).body(body.bytes()).build());
    // factsShown is emitted once for each replay whose facts reach the view, which the counts
    // below depend on.
    QSignalSpy shown(v.view().match(), &MatchView::factsShown);
    v.select(won);
    // The header is on screen at once; the body's facts come from a job.
    QCOMPARE(v.cell(0, 1), QStringLiteral("Alpha"));
    QVERIFY(v.cell(0, apm).isEmpty());
    QTRY_COMPARE(shown.count(), 1);
    // 60 actions over the one-minute real length give 60.0.
    QCOMPARE(v.cell(0, apm), QStringLiteral("60.0"));
    QCOMPARE(v.cell(1, apm), QStringLiteral("1.0"));  // his beacon, in the minute before he left
    QVERIFY(!v.icon(0, apm).isNull());
    // The tool tip gives the time and the way the player left, then the result.
    QCOMPARE(v.data(1, apm, Qt::ToolTipRole).toString(), QStringLiteral("Left at 1:00 (quit)\nLost"));
    QCOMPARE(v.data(0, apm, Qt::ToolTipRole).toString(), QStringLiteral("Won (one side remains)"));
    QCOMPARE(v.info()->matchLengthLine(), QStringLiteral("Real length: 1:00"));
    QCOMPARE(v.info()->matchResultLine(), QStringLiteral("Won: Alpha \u2014 one side remains"));

    // The chart: a line per player who played, the beacon in the list.
    v.run.window->infoPanel()->matchDetails()->click();
    auto* window = v.run.window->findChild<MatchWindow*>(QStringLiteral("MatchWindow"));
    QVERIFY(window != nullptr);
    // One line for each of the two players who acted.
    QCOMPARE(window->lineCount(), 2);
    auto* messages = window->findChild<QTableWidget*>(QStringLiteral("MatchMessages"));
    QCOMPARE(messages->rowCount(), 1);
    QCOMPARE(messages->item(0, 2)->text(), QStringLiteral("gl hf"));
    window->close();

    // A replay shown before the first one's facts arrive: only its own facts are shown.
    const fs::path other = v.write("other.rep", SageReplayBuilder(SageMagic::Generals).body("").build());
    v.select(won);
    v.select(other);
    // Only one more emission arrives, because the facts of the overtaken read of won are not
    // shown.
    QTRY_COMPARE(shown.count(), 2);
    // The wait gives a stale result time to arrive, and the count must still be 2.
    QTest::qWait(50);
    QCOMPARE(shown.count(), 2);
    QCOMPARE(v.info()->matchResultLine(), QStringLiteral("Result unknown: several sides remain"));
    // The empty body of other gives Alpha 0.0.
    QCOMPARE(v.cell(0, apm), QStringLiteral("0.0"));

    // A game whose body is not read says so in one quiet line; a folder clears the facts.
    const fs::path supcom = v.write("old.SupremeCommanderReplay", test::SupComReplayBuilder().build());
    v.select(supcom);
    // Even a game whose body is not read emits factsShown once.
    QTRY_COMPARE(shown.count(), 3);
    QVERIFY(v.info()->matchLengthLine().isEmpty());
    QVERIFY(!v.info()->matchDetails()->isVisible());
    v.select(v.replays);
    // Selecting a folder clears the APM column.
    QVERIFY(v.cell(0, apm).isEmpty());
}

}  // namespace vx

QTEST_MAIN(vx::ReplayViewTest)
#include "ReplayViewTest.moc"
