// The Database window offscreen: a long list, the searches, Delete and Whois.
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "databases/DatabaseTable.h"
#include "databases/PlayerDatabases.h"
#include "databases/ui/DatabaseTableModel.h"
#include "databases/ui/DatabaseWindow.h"
#include "databases/ui/WebUpdateWindow.h"
#include "uikit/WebPageWindow.h"
#include "platform/qt/HttpClient.h"
#include "support/CheaterPageBuilder.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "support/TempDir.h"
#include "uikit/RecordingMessages.h"

namespace vx {

namespace {

// One Database window over a store in a temporary folder with every game ticked. Messages, opened
// addresses and beeps are recorded instead of shown, opened or sounded.
struct Window {
    test::TempDir home;
    GameCatalogue games;
    Settings settings{home.path() / "Options.ini", WithTrailingSeparator(home.path())};
    PlayerDatabases store{games, settings, WithTrailingSeparator(home.path()), [](int) { return true; }};
    RecordingMessages messages;
    QStringList opened;
    int beeps = 0;
    std::unique_ptr<DatabaseWindow> window;

    Window() {
        store.loadAll();
        window = std::make_unique<DatabaseWindow>(DatabaseWindowContext{
            store, settings, &messages, [this](const QString& url) { opened << url; }, [this] { ++beeps; }, {}});
    }
    // A database job run at once, as the program's job runner runs it off the GUI thread.
    void runNow(DatabaseJob job) {
        // The working store from beginJob is handed back to endJob, with true, before done is
        // called with true.
        std::shared_ptr<PlayerDatabases> working = store.beginJob();
        job.work(*working, NoWork());
        store.endJob(std::move(working), true);
        if (job.done) job.done(true);
    }
    // Every test here uses the ZH lists; tests that assign rows through this call reloadAll before
    // showing the window.
    DatabaseTable& table(DbType type) { return *store.table(kZH, type); }
};

DbRow dbRow(std::string uid, std::string name) {
    DbRow r;
    r.uid = std::move(uid);
    r.name = std::move(name);
    return r;
}

}  // namespace

class DatabaseWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aLongListOpensAtOnce() {
        Window w;
        std::vector<DbRow> rows;
        for (int i = 0; i < 200'000; ++i) {
            char uid[9];
            // Eight upper-case hex digits of i + 1 plus the terminator fill the buffer, so row i
            // holds the UID i + 1: row 0 is 00000001.
            std::snprintf(uid, sizeof uid, "%08X", i + 1);
            rows.push_back(dbRow(uid, "Player" + std::to_string(i)));
        }
        w.table(DbType::Uid).assign(std::move(rows));
        QElapsedTimer clock;
        // The clock covers reloading, showing the ZH game and waiting until the window is exposed,
        // which must stay under two seconds for 200000 rows.
        clock.start();
        w.window->reloadAll();
        w.window->showGame(kZH, 0);
        w.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
        qInfo("200000 rows shown in %lld ms", static_cast<long long>(clock.elapsed()));
        QVERIFY(clock.elapsed() < 2000);
        QCOMPARE(w.window->currentView()->model()->rowCount(), 200'000);
        QCOMPARE(w.window->findChild<QLabel*>(QStringLiteral("TotalZHUID"))->text(),
                 QStringLiteral("Total Records: 200000"));
        // Typing a UID jumps to it.
        auto* uid = w.window->findChild<QLineEdit*>(QStringLiteral("UidSearch"));
        uid->clear();
        QTest::keyClicks(uid, QStringLiteral("0002BF"));
        // The first UID starting with 0002BF is 0002BF00, which is i + 1 for i = 0x2BF00 - 1, so
        // that row is selected.
        QCOMPARE(w.window->selectedRow(), 0x2BF00 - 1);
        // The field takes hexadecimal digits only.
        QTest::keyClicks(uid, QStringLiteral("zz"));
        // The two letters are refused, so the field still holds the six digits typed before.
        QCOMPARE(uid->text(), QStringLiteral("0002BF"));
    }

    void searchDeleteAndWhois() {
        Window w;
        // The first head UID has only six digits, and the second row is its alias, marked by a
        // single-space UID.
        w.table(DbType::Uid).assign({dbRow("1B2C3D", "Alpha"), dbRow(" ", "Alfred"), dbRow("0C000001", "Bravo")});
        w.window->reloadAll();
        w.window->showGame(kZH, 0);
        w.window->show();

        auto* name = w.window->findChild<QLineEdit*>(QStringLiteral("NameSearch"));
        QTest::keyClicks(name, QStringLiteral("al"));
        // The name search ignores case: al finds Alpha first.
        QCOMPARE(w.window->selectedRow(), 0);
        // Next moves to Alfred; Bravo holds no al, so a second Next stays on Alfred.
        w.window->findNext();
        QCOMPARE(w.window->selectedRow(), 1);
        w.window->findNext();  // no wrap
        QCOMPARE(w.window->selectedRow(), 1);
        w.window->findPrevious();
        QCOMPARE(w.window->selectedRow(), 0);

        // No whois host configured: the honest failure, after the padding.
        w.window->selectRow(1);
        w.window->whoisSelectedRow();
        // Looking up the alias padded its block's head to eight digits in the table and moved the
        // selection to that head. The query writes each pair of hex digits as a decimal byte, so
        // 00 1B 2C 3D gives 0.27.44.61.
        QCOMPARE(w.table(DbType::Uid).cell(0, 0), std::string("001B2C3D"));
        QCOMPARE(w.window->selectedRow(), 0);
        QCOMPARE(w.messages.shown.last(), QStringLiteral("error: Cannot open URL /cgi-bin/whois.cgi?query=0.27.44.61\n"
                                                         "No whois site is set: Options.ini [Web] Whois"));
        // Without a host the address starts at its path, nothing is opened, and the error names
        // the setting to fill in.
        QVERIFY(w.opened.isEmpty());
        w.settings.set(keys::WebWhois, std::string("https://whois.example"));
        w.window->whoisSelectedRow();
        QCOMPARE(w.opened, QStringList{QStringLiteral("https://whois.example/cgi-bin/whois.cgi?query=0.27.44.61")});

        // The prefix matches list the block's own names as the closest ones.
        w.window->selectRow(1);
        // Asked from the alias on row 1, the text lists both names of the block, and the selection
        // again moves to its head, row 0.
        QCOMPARE(w.window->dynamicUidsText(), QStringLiteral("Alpha\nAlfred\n"));
        QCOMPARE(w.window->selectedRow(), 0);
        // Delete keeps the block: the alias becomes the head.
        w.window->selectRow(0);
        // While a database job works on a copy of the lists, hand edits would be lost: refused.
        w.window->setEditable(false);
        // The refused delete only beeps and leaves all three rows.
        w.window->deleteSelectedRow();
        QCOMPARE(w.beeps, 1);
        QCOMPARE(w.table(DbType::Uid).rowCount(), std::size_t{3});
        w.window->setEditable(true);
        w.window->deleteSelectedRow();
        QVERIFY(w.messages.shown.contains(QStringLiteral("question: Delete this row?")));
        QCOMPARE(w.table(DbType::Uid).rowCount(), std::size_t{2});
        // Deleting head row 0 left Alfred as row 0 with the head's UID, so the block survives; the
        // table is marked modified and the total label follows.
        QCOMPARE(w.table(DbType::Uid).cell(0, 0), std::string("001B2C3D"));
        QCOMPARE(w.table(DbType::Uid).cell(0, 1), std::string("Alfred"));
        QVERIFY(w.table(DbType::Uid).modified);
        QCOMPARE(w.window->findChild<QLabel*>(QStringLiteral("TotalZHUID"))->text(),
                 QStringLiteral("Total Records: 2"));
        // Set VX_SCREENSHOT_DIR to look at the window as a user would.
        if (const QByteArray dir = qgetenv("VX_SCREENSHOT_DIR"); !dir.isEmpty()) {
            w.window->grab().save(QString::fromUtf8(dir) + QStringLiteral("/database-window.png"));
        }
    }

    void customWhoisAndProfilePages() {
        Window w;
        w.settings.set(keys::WebWhois, std::string("https://whois.example"));
        // An invalid answer asks again; No ends it.
        w.messages.texts = {QStringLiteral("12G4"), QStringLiteral("192.168.100.100"), QStringLiteral("1A2B3C4D5")};
        w.messages.answers = {UserMessages::Answer::Yes, UserMessages::Answer::No};
        w.window->customWhois();
        QCOMPARE(w.opened, QStringList{QStringLiteral("https://whois.example/cgi-bin/whois.cgi?query=192.168.100.100")});
        QCOMPARE(w.messages.shown.count(QStringLiteral("ask: Invalid UID!!! Try again ?")), 1);
        w.window->customWhois();
        QCOMPARE(w.messages.shown.count(QStringLiteral("ask: Invalid UID!!! Try again ?")), 2);
        QCOMPARE(w.opened.size(), 1);

        // A player-ID game opens its profile page on the configured host.
        int idGame = -1;
        // The loop keeps the last game that has player IDs and a profile link, so the catalogue
        // must hold at least one such game for the check below.
        for (int g = 0; g < kGameCount; ++g) {
            if (w.games[g].has(kPlayerId) && !w.games[g].ProfileLink.empty()) idGame = g;
        }
        QVERIFY(idGame >= 0);
        w.window->whoisLookup(idGame, QStringLiteral("12 34"));
        // With no profile host set for that game, the error names the Profile key followed by the
        // game's code.
        QCOMPARE(w.messages.shown.last().left(22), QStringLiteral("error: Cannot open URL"));
        QVERIFY(w.messages.shown.last().endsWith(QStringLiteral("site is set: Options.ini [Web] Profile") +
                                                 QString::fromStdString(w.games[idGame].Code)));
        w.settings.set(keys::webProfile(w.games[idGame].Code), std::string("https://ladder.example"));
        w.window->whoisLookup(idGame, QStringLiteral("12 34"));
        QVERIFY2(w.opened.last().startsWith(QStringLiteral("https://ladder.example/")), qPrintable(w.opened.last()));
        // The space in 12 34 is percent-encoded in the opened address.
        QVERIFY(w.opened.last().contains(QStringLiteral("12%2034")));
    }

    void webUpdateFilesTheReceivedPage() {
        Window w;
        platform::HttpClient client;
        // The update window runs its database jobs through runNow, so the job's work on the lists
        // happens on the test thread.
        WebUpdateWindow update(WebUpdateContext{w.store, w.settings, &w.messages, [&w] { ++w.beeps; },
                                                [&w](DatabaseJob job) { w.runNow(std::move(job)); }, {}},
                               &client);
        // No community host set: nothing is sent, the honest message.
        QCOMPARE(update.pageAddress(0), QString());
        update.startUpdate();
        QCOMPARE(w.messages.shown.last(), QStringLiteral("error: Cannot open URL /community/index.php?showtopic=735"));
        QVERIFY(!update.running());
        w.settings.set(keys::WebCommunity, std::string("https://forum.example/"));
        // The host's trailing slash and the path's leading slash join into a single slash.
        QCOMPARE(update.pageAddress(1), QStringLiteral("https://forum.example/community/index.php?showtopic=146607"));

        // A cheater page with two posts: one convicted map hacker and one mismatcher.
        const std::string page =
            test::CheaterPageBuilder()
                .zeroHourPost("1617660", "<b>Convicted Maphackers</b><br /><ul><li>Alpha - 0A000001</li></ul>")
                .zeroHourPost("1617662", "<b>Mismatchers list</b><br /><ul><li>Delta - 0B000001</li></ul>")
                .build();
        // The page is decoded off the window's thread; its entries are filed once it is back.
        update.pageReceived(0, QByteArray::fromStdString(page));
        // QTRY keeps the event loop running until decoding comes back. Both players count as new:
        // the map hacker goes into the MapHacker list, and the mismatcher into the Special list
        // with Mismatcher in its third column.
        QTRY_COMPARE(update.statusText(), QStringLiteral("2 new players (highlighted)"));
        QVERIFY(!update.decoding());
        QCOMPARE(w.table(DbType::MapHacker).rowCount(), std::size_t{1});
        QCOMPARE(w.table(DbType::Special).cell(0, 2), std::string("Mismatcher"));
        // The same page again adds nobody, as both players are already listed.
        update.pageReceived(0, QByteArray::fromStdString(page));
        QTRY_COMPARE(update.statusText(), QStringLiteral("0 new players (highlighted)"));
        // The forum's warning page changes nothing.
        update.pageReceived(0, QByteArrayLiteral("<b>IPB WARNING</b> busy"));
        QTRY_COMPARE(w.messages.shown.last(),
                     QStringLiteral("error: The page you requested is currently unavailable, try again later"));
        QTRY_VERIFY(!update.running());
    }

    void whoisWindowShowsThePageOrWhyNot() {
        QStringList opened;
        // Made with new and no parent: the window deletes itself on close, as the attribute check
        // below confirms, so the test never deletes it.
        auto* whois = new WebPageWindow(QStringLiteral("WHOIS"), [&](const QString& url) { opened << url; });
        whois->load(QString());
        QTRY_VERIFY(whois->shownText().startsWith(QStringLiteral("Cannot open URL ")));
        whois->showPage(QByteArrayLiteral("<html><body><pre>NetRange: 10.0.0.0 - 10.255.255.255</pre>"
                                          "<script>alert(1)</script><a href='/more'>more</a></body></html>"),
                        QStringLiteral("https://whois.example/cgi-bin/whois.cgi?query=10.27.44.61"));
        QVERIFY(whois->shownText().contains(QStringLiteral("NetRange: 10.0.0.0")));
        QCOMPARE(whois->windowTitle(), QStringLiteral("WHOIS"));
        QVERIFY(whois->testAttribute(Qt::WA_DeleteOnClose));
        whois->close();
    }

    void locateName() {
        Window w;
        // Two map hackers whose names differ only in case and whose UIDs start with different
        // four-digit prefixes.
        w.table(DbType::MapHacker).assign({dbRow("0A1B0001", "Twin"), dbRow("0C0D0001", "twin")});
        w.window->reloadAll();
        // TWIN matches both names ignoring case. 0C0D9999 shares only its first four digits with
        // row 1, and that is enough to pick that row; the window is then shown.
        QVERIFY(w.window->locateName(kZH, 1, QStringLiteral("TWIN"), QStringLiteral("0C0D9999")));
        QCOMPARE(w.window->selectedRow(), 1);
        QVERIFY(w.window->isVisible());
        // A matching name without a matching prefix fails, and so does a matching prefix without a
        // matching name.
        QVERIFY(!w.window->locateName(kZH, 1, QStringLiteral("twin"), QStringLiteral("0E0E0000")));
        QVERIFY(!w.window->locateName(kZH, 1, QStringLiteral("..."), QStringLiteral("0A1B0000")));
    }
};

}  // namespace vx

// QTEST_MAIN builds the application object and runs each private slot as a test.
QTEST_MAIN(vx::DatabaseWindowTest)
#include "DatabaseWindowTest.moc"
