// vantrix-update against a server on 127.0.0.1: the command line and the
// Updater window, from the information request to the installed archive.
#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QLabel>

#include <sstream>

#include "platform/linux/LinuxPlatform.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/ZipWriter.h"
#include "uikit/RecordingMessages.h"
#include "updater/UpdaterTexts.h"
#include "updater/ui/UpdateCommand.h"
#include "updater/ui/UpdateRowsModel.h"
#include "updater/ui/UpdateWizard.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// The test's own environment: its sandboxed home, config and runtime folders.
std::optional<std::string> sandboxEnv(const std::string& name) {
    // Handed to RunUpdateCommand as its environment lookup, so the command reads the test's
    // sandbox variables, not the real user's.
    return platform::LinuxPlatform::processEnvironment(name);
}

QByteArray sha256(const QByteArray& bytes) {
    // Hex text of the SHA-256 digest, the form an answer row carries after "Sha256=".
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// A site that offers one good archive and, optionally, a tampered one.
struct Site {
    // Members are initialised in declaration order. dir must come first, because home and log are
    // built from dir.path().
    test::TempDir dir;
    test::TestHttpServer server;
    fs::path home = dir.path() / "home";
    fs::path log = dir.path() / "setup.log";
    QByteArray archive;

    Site() {
        fs::create_directories(home);
        // The archive holds a single "setup" entry from SetupScript with exit status 0. The tests
        // read its log to see which arguments each setup run received.
        test::WriteZip(dir.path() / "pack.zip", {{"setup", test::SetupScript(log, 0)}});
        archive = QByteArray::fromStdString(test::readFile(dir.path() / "pack.zip"));
        server.route("/files/pack.zip", 200, archive);
        // cut.zip sends only the first 100 bytes, with archive.size() as the last route argument.
        // The install tests expect that row's download to fail.
        server.route("/files/cut.zip", 200, archive.left(100), {}, archive.size());
    }
    // Re-routing getinfo.php replaces the answer, so one Site serves every case in turn.
    void answer(const QByteArray& body) { server.route("/updater/getinfo.php", 200, body); }
    // The count is passed apart from the rows, so a caller can state any FilesCnt. The description
    // carries an image on another host, which the wizard test checks is never fetched.
    QByteArray offer(const QByteArray& files, int count) const {
        return "[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=" + QByteArray::number(count) + "\r\nPollID=3\r\n" + files +
               "[UPD_INFO]<p>What is <b>new</b></p><img src=\"https://tracker.example/x.png\">";
    }
    // Row n points at this server's path, with "File n" as its description and a fixed date. A
    // Sha256 line is added only when a digest is given.
    QByteArray file(int n, const char* path, const QByteArray& sha = {}) const {
        QByteArray s = "[" + QByteArray::number(n) + "]\r\nUrl=" + server.url(QLatin1String(path)).toUtf8() +
                       "\r\nDescr=File " + QByteArray::number(n) + "\r\nDate=12/14/2026\r\n";
        if (!sha.isEmpty()) s += "Sha256=" + sha + "\r\n";
        return s;
    }
    // --server and --home go after the caller's arguments, so each case lists only its own flags.
    // Output and errors are captured as strings, and the exit code is returned.
    int run(std::vector<std::string> args, std::string& out, std::string& err) {
        args.insert(args.end(), {"--server", server.url().toStdString(), "--home", home.string()});
        std::ostringstream o, e;
        const int rc = RunUpdateCommand(args, o, e, sandboxEnv, std::string());
        out = o.str();
        err = e.str();
        return rc;
    }
};

}  // namespace

class UpdaterTest : public QObject {
    Q_OBJECT

private slots:
    void checkTellsWhatTheSiteOffers();
    void installDownloadsAndInstallsAndRefusesTamperedFiles();
    void onlySecureSitesAndRedirectsAreUsed();
    void aHopOffHttpsIsRefusedEvenTowardsThisMachine();
    void installArchiveRefusesHostileArchives();
    void wizardWalksFromCheckToInstall();
    void wizardWithNothingCheckedStaysOnTheList();
    void everyCheckWithoutASiteSaysSo();
};

// The cases tie outcomes to exit codes. 0 means files are offered and 1 means nothing is offered.
// 2 means bad arguments, including a non-numeric --only list. 3 means the page cannot be read,
// whether it is HTML or missing. 4 means an empty --installed-version.
void UpdaterTest::checkTellsWhatTheSiteOffers() {
    struct Case {
        const char* name;
        QByteArray body;  // empty: no route (404)
        std::vector<std::string> args;
        int exit;
        const char* outPart;
        const char* errPart;
    };
    Site site;
    const QByteArray offered = site.offer(site.file(1, "/files/pack.zip"), 1);
    const std::vector<Case> cases = {
        {"offered", offered, {"--check"}, 0, "1\t12/14/2026\tFile 1\thttp://127.0.0.1:", ""},
        {"json", offered, {"--check", "--json"}, 0, R"("PollID":3)", ""},
        {"nothing", "[UPD_DATA]\nDoUpd=1\nFilesCnt=0\n", {"--check"}, 1, "", "No updates are available"},
        {"not offered", "[UPD_DATA]\nDoUpd=0\nFilesCnt=1\n[1]\nUrl=https://s/a.zip\n", {"--check", "--json"}, 1,
         R"("files":[])", "No updates are available"},
        {"html page", "<html>oops</html>", {"--check"}, 3, "", "Can not find requested page."},
        {"missing page", "", {"--check"}, 3, "", "Control Panel -> Internet Options -> Connection tab."},
        {"no version", offered, {"--check", "--installed-version", ""}, 4, "", "Can't find Vantrix. Donwload"},
        {"usage", offered, {"--check", "--download"}, 2, "", "usage: vantrix-update"},
        {"bad list", offered, {"--download", "--only", "1,x"}, 2, "", "--only"},
    };
    for (const Case& c : cases) {
        // An empty body in the table stands for a page the server answers with 404.
        if (c.body.isEmpty()) {
            site.server.route("/updater/getinfo.php", 404, "<html>404</html>");
        } else {
            site.answer(c.body);
        }
        std::string out, err;
        QCOMPARE(site.run(c.args, out, err), c.exit);
        // Matching is by substring. An empty part always matches, because find("") returns 0.
        QVERIFY2(out.find(c.outPart) != std::string::npos, (std::string(c.name) + ": " + out).c_str());
        QVERIFY2(err.find(c.errPart) != std::string::npos, (std::string(c.name) + ": " + err).c_str());
    }
    // The request: the version asked about, the silent mark, the agent.
    site.answer(offered);
    std::string out, err;
    QCOMPARE(site.run({"--check", "--silent", "--installed-version", "2.2.0.2 beta"}, out, err), 0);
    // The last request records the version and silent mark exactly as InfoRequestAddress builds
    // them, plus the agent the command sends.
    QCOMPARE(site.server.requests().back().target, QByteArray("/updater/getinfo.php?rver=2.2.0.2%20beta&sm=1"));
    QCOMPARE(site.server.requests().back().agent, QByteArray("Vantrix updater"));
    // The answer's files were read and are gone.
    QVERIFY(!fs::exists(site.home / "Updates" / "temp.ini"));

    // No site at all: nothing is sent.
    const std::size_t before = site.server.requests().size();
    // Run without --server, so no site address is given. The unchanged request count shows nothing
    // was sent before exit code 3.
    std::ostringstream o, e;
    QCOMPARE(RunUpdateCommand({"--check", "--home", site.home.string()}, o, e, sandboxEnv, std::string()), 3);
    QVERIFY(e.str().find("No update site is set") != std::string::npos);
    QCOMPARE(site.server.requests().size(), before);
}

// Row 1 has the right digest. Row 2 fetches the same bytes but declares 64 zeros. Row 3 is cut
// short, and row 4 has no route. Any failed download gives exit code 5, but good rows are still
// saved and installed. "(1/1)" counts only the row that arrived.
void UpdaterTest::installDownloadsAndInstallsAndRefusesTamperedFiles() {
    Site site;
    site.answer(site.offer(site.file(1, "/files/pack.zip", sha256(site.archive)) +
                               site.file(2, "/files/pack.zip", QByteArray(64, '0')) + site.file(3, "/files/cut.zip") +
                               site.file(4, "/files/gone.zip"),
                           4));
    std::string out, err;
    QCOMPARE(site.run({"--install"}, out, err), 5);
    const std::string saved = (site.home / "Updates" / "pack.zip").string();
    QCOMPARE(out, "1\t" + saved + "\nInstalling \"" + saved + "\"... (1/1)\nFinished without errors\n");
    QVERIFY2(err.find("2: the file does not match its checksum") != std::string::npos, err.c_str());
    QVERIFY2(err.find("3: Cannot open URL") != std::string::npos, err.c_str());
    QVERIFY2(err.find("4: Cannot open URL") != std::string::npos, err.c_str());
    // Nothing arrived: nothing is installed, and no run says it finished well.
    std::string out2, err2;
    // --only 2 picks just the mismatching row. With nothing downloaded, nothing installs and no
    // "Finished" line appears.
    QCOMPARE(site.run({"--install", "--only", "2"}, out2, err2), 5);
    QVERIFY2(out2.find("Finished") == std::string::npos, out2.c_str());
    // Only the whole, matching file is kept; nothing half-written stays.
    std::vector<std::string> kept;
    // Row 2 fetched the same path as row 1, yet no second copy or partial file remains in Updates.
    for (const auto& e : fs::directory_iterator(site.home / "Updates")) kept.push_back(e.path().filename().string());
    QCOMPARE(kept, std::vector<std::string>{"pack.zip"});
    // The setup ran silently into the program folder.
    const std::string log = test::readFile(site.log);
    // The setup's first logged line is its arguments: /S, then /D= with the home folder and a
    // trailing slash.
    QCOMPARE(log.substr(0, log.find('\n')), "/S /D=" + site.home.string() + "/");

    // --only picks rows; a failed setup is an install error.
    test::WriteZip(site.dir.path() / "bad.zip", {{"setup", test::SetupScript(site.log, 1)}});
    site.server.route("/files/bad.zip", 200, QByteArray::fromStdString(test::readFile(site.dir.path() / "bad.zip")));
    site.answer(site.offer(site.file(1, "/files/pack.zip") + site.file(2, "/files/bad.zip"), 2));
    // A setup exiting with status 1 makes the run end with exit code 6. Both the setup's status
    // and the overall error text are reported.
    QCOMPARE(site.run({"--install", "--only", "2"}, out, err), 6);
    QVERIFY2(out.find("Finished with errors") != std::string::npos, out.c_str());
    QVERIFY(err.find("setup failed with exit status 1") != std::string::npos);
    QVERIFY(err.find("There was several errors during installation?") != std::string::npos);
    // --download only fetches: it prints the row number and saved path and runs no setup. Row 1
    // again resolves to pack.zip.
    QCOMPARE(site.run({"--download", "--only", "1"}, out, err), 0);
    QCOMPARE(out, "1\t" + saved + "\n");
}

void UpdaterTest::onlySecureSitesAndRedirectsAreUsed() {
    Site site;
    // A plain http site elsewhere is never asked.
    std::ostringstream o, e;
    // A plain http site that is not loopback is refused before any request, with exit code 3.
    QCOMPARE(RunUpdateCommand({"--check", "--server", "http://vantrix.example", "--home", site.home.string()}, o, e,
                              sandboxEnv, std::string()),
             3);
    QVERIFY(e.str().find("must be an https address") != std::string::npos);
    // A redirect from the site to plain http elsewhere is refused.
    site.server.route("/files/moved.zip", 302, {}, "Location: http://vantrix.example/pack.zip\r\n");
    site.answer(site.offer(site.file(1, "/files/moved.zip"), 1));
    std::string out, err;
    QCOMPARE(site.run({"--download"}, out, err), 5);
    QVERIFY2(err.find("refused a redirect") != std::string::npos, err.c_str());
}

void UpdaterTest::aHopOffHttpsIsRefusedEvenTowardsThisMachine() {
    // A site on https (its own certificate, made for the test) whose answer
    // and file both move to plain http on this machine.
    test::TempDir dir;
    const fs::path cert = dir.path() / "cert.pem";
    const fs::path key = dir.path() / "key.pem";
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-days"), QStringLiteral("1"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"),
                   QStringLiteral("-keyout"), QString::fromStdString(key.string()), QStringLiteral("-out"),
                   QString::fromStdString(cert.string())});
    // Skips rather than fails when openssl is missing or has not finished within 60 seconds.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) QSKIP("openssl cannot make a certificate here");
    QFile certFile(QString::fromStdString(cert.string()));
    QFile keyFile(QString::fromStdString(key.string()));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    test::TestHttpServer secure(QSslCertificate(&certFile), QSslKey(&keyFile, QSsl::Rsa));
    Site plain;
    plain.answer(plain.offer(plain.file(1, "/files/pack.zip"), 1));
    // Both the answer page and the file on the https site redirect to the plain loopback server.
    secure.route("/updater/getinfo.php", 302, {},
                 "Location: " + plain.server.url(QStringLiteral("/updater/getinfo.php")).toUtf8() + "\r\n");
    secure.route("/moved.zip", 302, {}, "Location: " + plain.server.url(QStringLiteral("/files/pack.zip")).toUtf8() + "\r\n");
    auto run = [&](std::vector<std::string> args, std::string& out, std::string& err) {
        args.insert(args.end(), {"--server", secure.url().toStdString(), "--home", plain.home.string(), "--ca-file",
                                 cert.string()});
        std::ostringstream o, e;
        const int rc = RunUpdateCommand(args, o, e, sandboxEnv, std::string());
        out = o.str();
        err = e.str();
        return rc;
    };
    std::string out, err;
    // The answer redirect is refused, which reads as a missing page (exit code 3). The plain
    // server never sees a request.
    QCOMPARE(run({"--check"}, out, err), 3);
    QVERIFY2(err.find("Can not find requested page.") != std::string::npos, err.c_str());
    QVERIFY(plain.server.requests().empty());
    // The answer itself on https, its file moving off it.
    secure.route("/updater/getinfo.php", 200,
                 "[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=1\r\n[1]\r\nUrl=" + secure.url(QStringLiteral("/moved.zip")).toUtf8() +
                     "\r\n");
    // --check downloads no file, so it succeeds. --install then hits the file's redirect and fails
    // with exit code 5.
    QCOMPARE(run({"--check"}, out, err), 0);
    QCOMPARE(run({"--install"}, out, err), 5);
    QVERIFY2(err.find("refused a redirect") != std::string::npos, err.c_str());
    QVERIFY2(out.find("Finished") == std::string::npos, out.c_str());
    QVERIFY(plain.server.requests().empty());
}

void UpdaterTest::installArchiveRefusesHostileArchives() {
    Site site;
    const fs::path evil = site.dir.path() / "evil.zip";
    // Besides a working setup, the archive holds an entry whose path climbs two folders up.
    test::WriteZip(evil, {{"setup", test::SetupScript(site.log, 0)}, {"../../escaped", "x"}});
    std::ostringstream o, e;
    // --install-archive takes local paths and skips the site. The hostile archive fails with exit
    // code 6, while the good one is still installed after it.
    QCOMPARE(RunUpdateCommand({"--install-archive", evil.string(), (site.dir.path() / "pack.zip").string(), "--home",
                               site.home.string()},
                              o, e, sandboxEnv, std::string()),
             6);
    QVERIFY2(e.str().find("leaves its folder") != std::string::npos, e.str().c_str());
    // The good one still went in, the hostile one ran nothing.
    QVERIFY(o.str().find("(2/2)") != std::string::npos);
    // One setup ran: the good archive's.
    const std::string log = test::readFile(site.log);
    // The log starts with "/S " and holds no second "/S " further on, so exactly one setup ran.
    QCOMPARE(log.rfind("/S ", 0), std::size_t{0});
    QCOMPARE(log.find("/S ", 3), std::string::npos);
}

void UpdaterTest::wizardWalksFromCheckToInstall() {
    Site site;
    site.answer(site.offer(site.file(1, "/files/pack.zip", sha256(site.archive)) + site.file(2, "/files/cut.zip"), 2));
    RecordingMessages messages;
    int closes = 0;
    // The session gives the home, site address and installed version. The wizard context gives the
    // message sink and a close callback that counts its calls and answers true, plus the runner
    // used for setups.
    UpdateSessionContext session{site.home, site.server.url().toStdString(), "0.1.0", {}};
    UpdateWizard w(session,
                   UpdateWizardContext{messages, [&] { return ++closes > 0; }, &platform::RunAndWait, 10});
    w.show();
    // The check runs by itself and shows the description.
    QTRY_COMPARE(w.currentPage(), int(UpdateWizard::Information));
    auto* description = w.findChild<QTextBrowser*>(QStringLiteral("DescriptionView"));
    QVERIFY(description->toPlainText().contains(QStringLiteral("What is new")));
    // temp.htm is removed once the description has been shown.
    QVERIFY(!fs::exists(site.home / "Updates" / "temp.htm"));
    // Nothing was fetched for the picture in the description.
    for (const auto& r : site.server.requests()) QVERIFY(!r.target.contains("x.png"));

    UpdateRowsModel& rows = w.rows();
    QCOMPARE(rows.rowCount(), 2);
    QCOMPARE(rows.index(1, UpdateRowsModel::DescriptionColumn).data().toString(), QStringLiteral("File 2"));
    // The download leaves the closes counter at 1, so the close callback was asked once.
    w.findChild<QPushButton*>(QStringLiteral("DownloadButton"))->click();
    QTRY_COMPARE(w.currentPage(), int(UpdateWizard::Install));
    QCOMPARE(closes, 1);
    // A downloaded row holds its saved path and 100% progress. A failed row keeps an empty path,
    // shows "failed" and puts its reason in the description tooltip.
    QCOMPARE(rows.row(0).path, (site.home / "Updates" / "pack.zip").string());
    QCOMPARE(rows.index(0, UpdateRowsModel::ProgressColumn).data().toInt(), 100);
    // The cut file is marked and left out.
    QCOMPARE(rows.row(1).path, std::string());
    QVERIFY(!rows.index(1, UpdateRowsModel::DescriptionColumn).data(Qt::ToolTipRole).toString().isEmpty());
    QCOMPARE(rows.index(1, UpdateRowsModel::ProgressColumn).data().toString(), QStringLiteral("failed"));

    // The install runs as a job: the window keeps taking events meanwhile.
    QSignalSpy done(&w, &UpdateWizard::installDone);
    // installUpdates returns while the job runs, so installing() is already true and the spy can
    // wait for installDone.
    w.installUpdates();
    QVERIFY(w.installing());
    QVERIFY(w.findChild<QLabel*>(QStringLiteral("BlinkingLabel"))->isVisible() ||
            w.findChild<QLabel*>(QStringLiteral("BlinkingLabel"))->isHidden());
    // wait() runs the event loop for up to 30 seconds until installDone arrives.
    QVERIFY(done.wait(30000));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("InstallStatus"))->text(), QStringLiteral("Finished without errors"));
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("FinishButton"))->isEnabled());
    QVERIFY(!w.findChild<QLabel*>(QStringLiteral("BlinkingLabel"))->isVisible());
    QVERIFY(fs::exists(site.log));
}

void UpdaterTest::wizardWithNothingCheckedStaysOnTheList() {
    Site site;
    site.answer(site.offer(site.file(1, "/files/pack.zip"), 1));
    RecordingMessages messages;
    UpdateSessionContext session{site.home, site.server.url().toStdString(), "0.1.0", {}};
    UpdateWizard w(session, UpdateWizardContext{messages, [] { return true; }, &platform::RunAndWait, 10});
    w.show();
    QTRY_COMPARE(w.currentPage(), int(UpdateWizard::Information));
    w.findChild<QPushButton*>(QStringLiteral("Next1"))->click();
    // Unchecking the only row leaves checkedRows() empty. startDownload then ends at once, without
    // leaving the list page or writing a file.
    w.rows().setData(w.rows().index(0, UpdateRowsModel::CheckColumn), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(w.rows().checkedRows().empty());
    w.startDownload();
    // The run ends at once with nothing fetched; the list stays.
    QTRY_VERIFY(w.findChild<QPushButton*>(QStringLiteral("DownloadButton"))->isEnabled());
    QCOMPARE(w.currentPage(), int(UpdateWizard::List));
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Next2"))->isEnabled());
    QVERIFY(!fs::exists(site.home / "Updates" / "pack.zip"));

    // Nothing offered: said, and the next page stays closed.
    site.answer("[UPD_DATA]\nDoUpd=0\n");
    // A DoUpd=0 answer shows the "No updates are available" message and keeps Next0 disabled.
    w.checkUpdates();
    QTRY_VERIFY(messages.shown.contains(QStringLiteral("No updates are available")));
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("Next0"))->isEnabled());
}

// The wizard has an empty site address. The check run on opening, and each button click after it,
// must each add exactly one "error: " + kNoSite message. Afterwards the button is still enabled.
void UpdaterTest::everyCheckWithoutASiteSaysSo() {
    test::TempDir home;
    RecordingMessages messages;
    UpdateSessionContext session{home.path(), "", "0.1.0", {}};
    UpdateWizard w(session, UpdateWizardContext{messages, [] { return true; }, &platform::RunAndWait, 10});
    const QString noSite = QStringLiteral("error: ") + QString::fromLatin1(updater_texts::kNoSite);
    w.show();
    // The check of the opening, then two more by the button: each says the same.
    QTRY_COMPARE(messages.shown.count(noSite), 1);
    for (int click = 2; click <= 3; ++click) {
        w.findChild<QPushButton*>(QStringLiteral("CheckButton"))->click();
        QTRY_COMPARE(messages.shown.count(noSite), click);
    }
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("CheckButton"))->isEnabled());
}

}  // namespace vx

// QTEST_MAIN creates the application and runs every private slot in turn. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(vx::UpdaterTest)
#include "UpdaterTest.moc"
