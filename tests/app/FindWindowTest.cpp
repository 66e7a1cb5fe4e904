// The Find window in the running program, driven offscreen.
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "AppTestSupport.h"
#include "app/ReplayBrowser.h"
#include "search/ui/FindResultsPanel.h"
#include "search/ui/FindWindow.h"
#include "search/ui/ResultCardModel.h"
#include "support/ReplayBuilder.h"

namespace vx {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

namespace {

// Builds a Generals replay with two human slots named a and b. The searches below match these
// names, and the card text shows them, e.g. "Alpha  as  GLA" for the first slot of match("Alpha",
// "Beta").
std::string match(const char* a, const char* b) {
    return SageReplayBuilder(SageMagic::Generals)
        .withSlots({SageSlot::human(a, 1, 4, 0, "0A000001"), SageSlot::human(b, 2, 3, 1, "0B000002")})
        .build();
}

// Fills the replay folder before the Find window opens: three replays, one of them under sub/, and
// a text file. The main window's browser is pointed at that folder before openFind, and the first
// test expects the window's SearchFolder to show it.
struct FindRun : StartedProgram {
    FindRun() {
        write("sub/b.rep", match("Alpha", "Beta"));
        write("a.rep", match("Gamma", "Alpha"));
        write("c.rep", match("Delta", "Echo"));
        // notes.txt is not a replay, so the "*" searches below still count 3, not 4.
        write("notes.txt", "x");
        run.window->setBrowserFolder(QString::fromStdString(replays.string()));
        run.controller->tools().openFind();
    }
    FindWindow& w() const { return run.controller->tools().find(); }
    template <typename T>
    T* find(const char* name) const {
        // Looks up a child widget by its object name; findChild gives null when no child has that
        // name.
        return w().findChild<T*>(QString::fromLatin1(name));
    }
    // Searches and waits for the end.
    int searchFor(const QString& name) {
        find<QLineEdit>("PlayerName")->setText(name);
        QSignalSpy done(&w(), &FindWindow::searchFinished);
        find<QPushButton>("SearchButton")->click();
        // Gives -1 when no finish comes within ten seconds. Otherwise it returns the signal's
        // first argument, the number of replays found.
        if (done.isEmpty() && !done.wait(10000)) return -1;
        return done.takeFirst().at(0).toInt();
    }
    QStringList captions() const {
        QStringList out;
        // Captions come in the order of the results model, so tests can check both the set and the
        // order of the found files.
        for (const auto& c : w().results().cards()) out << QString::fromStdString(c.caption);
        return out;
    }
    // Every card is selected, so the copy, move and delete calls below act on all results.
    void selectAll() const { w().cards().selectAll(); }
};

}  // namespace

// QtTest runs each private slot as one test. Each test builds its own FindRun, so no test sees
// another's files.
class FindWindowTest : public QObject {
    Q_OBJECT

private slots:
    void opensOnTheMainWindowsFolder();
    void searchesInWalkOrderAndAgainInTheResults();
    void fileWorkAsksBeforeReplacingAndUsesTheTrash();
    void doubleClickShowsTheReplay();
    void missingFolderSaysSo();
};

void FindWindowTest::opensOnTheMainWindowsFolder() {
    FindRun f;
    QVERIFY(f.w().isVisible());
    QCOMPARE(f.find<QLineEdit>("SearchFolder")->text(), QString::fromStdString(f.replays.string()));
    QCOMPARE(f.w().statusText(), QStringLiteral("Select search method..."));
    QVERIFY(f.w().groupOpen(FindWindow::Name));
    QVERIFY(f.w().groupOpen(FindWindow::BasicGame));
    // One group at a time besides "Basic Game"; without one there is nothing to search by.
    f.find<QToolButton>("UidGroup")->click();
    QVERIFY(f.w().groupOpen(FindWindow::Uid));
    QVERIFY(!f.w().groupOpen(FindWindow::Name));
    f.find<QToolButton>("UidGroup")->click();
    QVERIFY(!f.w().groupOpen(FindWindow::Uid));
    // With only "Basic Game" open, Search shows an error message and does not start, so the window
    // stays idle.
    f.find<QPushButton>("SearchButton")->click();
    QCOMPARE(f.run.messages.shown.last(), QStringLiteral("error: Select search method..."));
    QVERIFY(f.w().idle());
    // The faction lists leave out "Observer" and empty entries.
    auto* list = f.w().findChild<QListWidget*>(QStringLiteral("FactionsZH"));
    QVERIFY(list != nullptr);
    // The first entry is "Random", so no empty or "Observer" entry comes before it.
    QCOMPARE(list->item(0)->text(), QStringLiteral("Random"));
}

void FindWindowTest::searchesInWalkOrderAndAgainInTheResults() {
    FindRun f;
    // "*" matches every player name, so all three .rep files are found.
    QCOMPARE(f.searchFor(QStringLiteral("*")), 3);
    // The file in sub/ comes before a.rep and c.rep, so the captions follow the folder walk, not
    // alphabetical order.
    QCOMPARE(f.captions(), (QStringList{QStringLiteral("b.rep"), QStringLiteral("a.rep"), QStringLiteral("c.rep")}));
    QCOMPARE(f.w().statusText(), QStringLiteral("Replays found: 3"));
    QVERIFY(f.find<QPushButton>("SearchButton")->isEnabled());
    const auto card = f.w().results().card(0);
    // Each player is on its own line ending in CRLF, with two spaces on each side of "as".
    QCOMPARE(QString::fromStdString(card.players), QStringLiteral("Alpha  as  GLA\r\nBeta  as  China\r\n"));
    // Set VX_SCREENSHOT_DIR to look at the window as a user would.
    if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty()) {
        f.w().grab().save(QString::fromUtf8(dir) + QStringLiteral("/find-window.png"));
    }

    // Search again in the results: a vanished file and a non-match go.
    fs::remove(f.replays / "c.rep");
    // Searching in the results checks the current cards again instead of walking the folder. c.rep
    // is already gone from disk, so it drops out whatever the pattern.
    f.find<QRadioButton>("InResults")->setChecked(true);
    // Matching ignores case: "*alpha*" finds "Alpha" in b.rep and a.rep.
    QCOMPARE(f.searchFor(QStringLiteral("*alpha*")), 2);
    QCOMPARE(f.captions(), (QStringList{QStringLiteral("b.rep"), QStringLiteral("a.rep")}));
    // Without wildcards the whole name must match. Of b.rep (Alpha, Beta) and a.rep (Gamma,
    // Alpha), only a.rep has "Gamma", so b.rep is the non-match that goes.
    QCOMPARE(f.searchFor(QStringLiteral("gamma")), 1);
    QCOMPARE(f.captions(), QStringList{QStringLiteral("a.rep")});

    // Without sub-folders only the folder's own files.
    f.find<QRadioButton>("InFolders")->setChecked(true);
    f.find<QCheckBox>("Subfolders")->setChecked(false);
    // With sub/ skipped and c.rep deleted, only a.rep is left in the folder itself.
    QCOMPARE(f.searchFor(QStringLiteral("*")), 1);
    QCOMPARE(f.captions(), QStringList{QStringLiteral("a.rep")});
}

void FindWindowTest::fileWorkAsksBeforeReplacingAndUsesTheTrash() {
    FindRun f;
    f.write("x=y.rep", match("Zed", "Yan"));
    // The target already holds an a.rep with known content, which forces one replace question.
    const fs::path target = f.home.path() / "target";
    test::TempDir::writeTo(target / "a.rep", "keep me");
    // Four hits: b.rep, a.rep, c.rep and x=y.rep.
    QCOMPARE(f.searchFor(QStringLiteral("*")), 4);
    f.selectAll();
    // a.rep exists there: not replaced (No); the "=" file is renamed first.
    f.run.messages.folders = {QString::fromStdString(target.string())};
    // The fake messages answer the folder picker with target and the replace question with No.
    f.run.messages.answers = {UserMessages::Answer::No};
    f.w().cards().copySelected();
    QCOMPARE(test::readFile(target / "a.rep"), std::string("keep me"));
    QVERIFY(fs::exists(target / "b.rep"));
    QVERIFY(fs::exists(target / "x-y.rep"));
    QVERIFY(fs::exists(f.replays / "x-y.rep"));
    QVERIFY(f.captions().contains(QStringLiteral("x-y.rep")));
    // Copying leaves every card in place.
    QCOMPARE(f.w().results().rowCount(), 4);

    // Move: the cards of moved files go; a clash answered Yes replaces.
    f.selectAll();
    f.run.messages.folders = {QString::fromStdString(target.string())};
    // After the copy, a.rep, b.rep and x-y.rep already exist in target, so the move meets clashes.
    // The queued Yes answers replace them.
    f.run.messages.answers = {UserMessages::Answer::Yes, UserMessages::Answer::Yes, UserMessages::Answer::Yes,
                              UserMessages::Answer::Yes};
    f.w().cards().moveSelected();
    QCOMPARE(f.w().results().rowCount(), 0);
    // a.rep now holds the moved replay, not the seeded text.
    QVERIFY(test::readFile(target / "a.rep") != "keep me");

    // Delete goes to the trash; a failing trash is reported and the file stays.
    f.write("d.rep", match("Delta", "Echo"));
    // Only d.rep is found, since the move emptied the folder of replays.
    QCOMPARE(f.searchFor(QStringLiteral("*")), 1);
    f.selectAll();
    // The fake trash fails with this text. The error names the file and then the failure.
    f.run.trash.failure = "trash unavailable";
    f.w().cards().deleteSelected();
    QVERIFY(fs::exists(f.replays / "d.rep"));
    QCOMPARE(f.run.messages.shown.last(), QStringLiteral("error: d.rep: trash unavailable"));
    // A failed delete keeps its card.
    QCOMPARE(f.w().results().rowCount(), 1);
    f.run.trash.failure.clear();
    f.selectAll();
    f.w().cards().deleteSelected();
    QVERIFY(!fs::exists(f.replays / "d.rep"));
    // The trash receives the file's full path.
    QCOMPARE(f.run.trash.trashed.back(), f.replays / "d.rep");
    QCOMPARE(f.w().results().rowCount(), 0);
}

void FindWindowTest::doubleClickShowsTheReplay() {
    FindRun f;
    // Only sub/b.rep has a player matching "beta".
    QCOMPARE(f.searchFor(QStringLiteral("beta")), 1);
    QSignalSpy shown(&f.w(), &FindWindow::showReplayRequested);
    f.w().cards().showCard(0);
    QCOMPARE(shown.size(), 1);
    // QTRY_COMPARE keeps processing events until the browser selects the file, so the selection
    // may happen after showCard returns.
    QTRY_COMPARE(f.run.window->browser()->selectedPaths(),
                 QStringList{QString::fromStdString((f.replays / "sub" / "b.rep").string())});
    // A card whose file is gone is dropped instead.
    fs::remove(f.replays / "sub" / "b.rep");
    f.w().cards().showCard(0);
    // No second showReplayRequested: the spy still holds one.
    QCOMPARE(shown.size(), 1);
    QCOMPARE(f.w().results().rowCount(), 0);
}

void FindWindowTest::missingFolderSaysSo() {
    FindRun f;
    // The path ends in a separator and names no existing folder. The search ends with 0 found and
    // a message.
    f.find<QLineEdit>("SearchFolder")->setText(QString::fromStdString((f.home.path() / "nothere/").string()));
    QCOMPARE(f.searchFor(QStringLiteral("*")), 0);
    QVERIFY(f.run.messages.shown.last().contains(QStringLiteral("does not exist")));
    QCOMPARE(f.w().statusText(), QStringLiteral("Replays found: 0"));
    // "/" stays "/" when the separator goes.
    f.find<QLineEdit>("SearchFolder")->setText(QStringLiteral("/"));
    f.find<QCheckBox>("Subfolders")->setChecked(false);
    // Only checks that the search ends before the timeout; any count is accepted.
    QVERIFY(f.searchFor(QStringLiteral("*")) >= 0);
    QCOMPARE(f.find<QLineEdit>("SearchFolder")->text(), QStringLiteral("/"));
}

}  // namespace vx

// QTEST_MAIN supplies main, which creates the application and runs the slots. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(vx::FindWindowTest)
#include "FindWindowTest.moc"
