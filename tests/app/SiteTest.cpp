// The program's ties to its site: the periodic check with the usage report
// and the poll, and the Help menu, against a server on 127.0.0.1.
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <thread>

#include "AppTestSupport.h"
#include "core/IniFile.h"
#include "platform/qt/SingleInstance.h"
#include "support/TestHttpServer.h"
#include "uikit/HelpWindow.h"
#include "updater/ProgramCloser.h"
#include "updater/ui/SiteController.h"
#include "updater/ui/UpdateSession.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

struct SiteRun {
    test::TestHttpServer server;
    std::unique_ptr<StartedProgram> program;
    QStringList launched;

    // Starts the program with these [Global] and [Form1] lines and the server as its site.
    explicit SiteRun(const std::string& global = {}, const std::string& form1 = {}) {
        server.route("/updater/getinfo.php", 200,
                     "[UPD_DATA]\r\nDoUpd=1\r\nFilesCnt=1\r\nPollID=5\r\n[1]\r\nUrl=https://x/a.zip\r\n");
        server.route("/VX_stats.php", 200, "thanks");
        server.route("/VX_poll.php", 200, "<p>Which game?</p>");
        const std::string site = server.url().toStdString();
        program = std::make_unique<StartedProgram>(std::vector<std::string>{}, std::string(), [&](const fs::path& folder) {
            IniFile ini(folder / "Options.ini");
            ini.write("Web", "Site", site);
            if (!global.empty()) ini.write("Global", "LastCheckForUpdates", global);
            if (!form1.empty()) ini.write("Form1", "CheckUpdates", form1);
        });
    }
    std::vector<QByteArray> targets() const {
        std::vector<QByteArray> out;
        for (const auto& r : server.requests()) out.push_back(r.target.split('?').value(0));
        return out;
    }
};

}  // namespace

class SiteTest : public QObject {
    Q_OBJECT

private slots:
    void dueCheckReportsChecksAndShowsTheNewPoll();
    void checkWaitsFiveHoursAndCanBeSwitchedOff();
    void updaterClosesOnlyItsOwnProgram();
    void withoutASiteThePagesSayWhy();
};

void SiteTest::dueCheckReportsChecksAndShowsTheNewPoll() {
    // The start-up check runs before the test can step in; the launcher is
    // set for the check started here.
    SiteRun site;
    QTRY_COMPARE(site.server.requests().size(), std::size_t{3});
    ProgramRun& run = site.program->run;
    // The report and the check travel side by side; the poll comes after the check.
    std::vector<QByteArray> targets = site.targets();
    QCOMPARE(targets.back(), QByteArray("/VX_poll.php"));
    std::sort(targets.begin(), targets.end());
    QCOMPARE(targets, (std::vector<QByteArray>{"/VX_poll.php", "/VX_stats.php", "/updater/getinfo.php"}));
    const auto request = [&site](const char* path) {
        for (const auto& r : site.server.requests()) {
            if (r.target.startsWith(path)) return r;
        }
        return test::TestHttpServer::Request{};
    };
    const QByteArray report = request("/VX_stats.php").target;
    QVERIFY2(report.startsWith("/VX_stats.php?u=%7B") && report.endsWith("%7D&g=-1&l=38&v=9.8.7"), report.constData());
    QCOMPARE(request("/VX_stats.php").agent, QByteArray("Vantrix"));
    QCOMPARE(request("/updater/getinfo.php").target, QByteArray("/updater/getinfo.php?rver=9.8.7&sm=1"));
    QCOMPARE(request("/updater/getinfo.php").agent, QByteArray("Vantrix updater"));
    // The poll opened once and is remembered; the identifier is kept.
    QTRY_VERIFY(run.window->findChild<QWidget*>(QStringLiteral("PollWindow")) != nullptr);
    const IniFile ini(fs::path(run.services.programFolder) / "Options.ini");
    QCOMPARE(ini.read("Global", "LatestPoll").value_or(""), std::string("5"));
    QCOMPARE(ini.read("Global", "UserGUID").value_or("").size(), std::size_t{38});
    QVERIFY(ini.read("Global", "LastCheckForUpdates").has_value());
    // Offered: the updater is started with /autocheck (here, without a copy of it, the error says so).
    QVERIFY(run.messages.shown.contains(QStringLiteral("error: Can't find vantrix-update")));

    // The same check again, now that LastCheckForUpdates is recent: it ends
    // at once and nothing more is sent.
    QSignalSpy over(&run.controller->tools().site(), &SiteController::checkFinished);
    run.controller->tools().site().periodicCheck();
    QCOMPARE(over.size(), 1);
    QCOMPARE(site.server.requests().size(), std::size_t{3});

    // The Help menu's pages come from the same site; with the help file missing it says where.
    auto* menu = run.window->findChild<QMenu*>(QStringLiteral("HelpMenu"));
    QVERIFY(menu != nullptr);
    menu->defaultAction()->trigger();
    QVERIFY(run.messages.shown.last().startsWith(QStringLiteral("error: Can't find help file at ")));
    // Shipped with the installation, the help opens in its own window.
    const fs::path home = site.program->home.path();
    test::TempDir::writeTo(home / "install/share/vantrix/help/index.html",
                           "<html><head><title>Vantrix Help</title></head><body><p id='x'>Hello</p></body></html>");
    run.services.layout = platform::InstallLayout(home / "install/bin/vantrix", home / "no-prefix");
    run.controller->tools().site().setHelpFile(QString::fromStdString(run.services.layout.helpFile().string()));
    menu->defaultAction()->trigger();
    auto* help = run.window->findChild<HelpWindow*>(QStringLiteral("HelpWindow"));
    QVERIFY(help != nullptr);
    QTRY_VERIFY(help->isVisible());
    QCOMPARE(help->shownTitle(), QStringLiteral("Vantrix Help"));
}

void SiteTest::checkWaitsFiveHoursAndCanBeSwitchedOff() {
    const QDateTime now = QDateTime::currentDateTime();
    {
        SiteRun site(now.addSecs(-(4 * 3600 + 59 * 60)).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")).toStdString());
        // Not due: the check ends at once, having sent nothing.
        SiteController& controller = site.program->run.controller->tools().site();
        QSignalSpy over(&controller, &SiteController::checkFinished);
        controller.periodicCheck();
        QCOMPARE(over.size(), 1);
        QCOMPARE(site.server.requests().size(), std::size_t{0});
    }
    {
        // Checking off: the report still goes, nothing else.
        SiteRun site(now.addSecs(-5 * 3600).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")).toStdString(), "0");
        QTRY_COMPARE(site.server.requests().size(), std::size_t{1});
        QCOMPARE(site.targets(), std::vector<QByteArray>{"/VX_stats.php"});
        // No update session was started beside the report.
        QVERIFY(site.program->run.controller->tools().site().findChild<UpdateSession*>() == nullptr);
    }
}

void SiteTest::updaterClosesOnlyItsOwnProgram() {
    StartedProgram p;
    const QString socket = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) +
                           QStringLiteral("/closer-%1").arg(QCoreApplication::applicationPid());
    auto server = std::make_unique<platform::SingleInstance>(socket, QStringLiteral("closer"));
    QVERIFY(server->claim());
    server->setHandler(
        [&p](const std::string& text, bool whole) { return p.run.controller->commands().take(text, whole); });
    // The closer talks from another thread while this one runs the program;
    // the program's socket goes with its window, as when it ends.
    const auto closeFrom = [&](const std::string& folder) {
        auto outcome = std::async(std::launch::async, [path = socket.toStdString(), folder] {
            const ProgramCloser closer(path, [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
            return closer.close(folder, 5000);
        });
        while (outcome.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
            QCoreApplication::processEvents();
            if (server && !p.run.window->isVisible()) server.reset();
        }
        return outcome.get();
    };
    QCOMPARE(closeFrom("/another/program/folder/"), ProgramCloser::Outcome::OtherFolder);
    QVERIFY(p.run.window->isVisible());
    QCOMPARE(closeFrom(p.run.services.programFolder), ProgramCloser::Outcome::Closed);
    QVERIFY(!p.run.window->isVisible());
    QCOMPARE(closeFrom(p.run.services.programFolder), ProgramCloser::Outcome::NotRunning);
}

void SiteTest::withoutASiteThePagesSayWhy() {
    StartedProgram program;
    ProgramRun& run = program.run;
    QMenu* help = run.window->findChild<QMenu*>(QStringLiteral("HelpMenu"));
    QVERIFY(help != nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"HelpLatestnews", "/VX_news.php"},
        {"HelpLatestPoll", "/VX_poll.php"},
        {"HelpVisitHomePage", "/"},
        {"HelpVisitForum", "/forum"},
    };
    for (const auto& [action, path] : cases) {
        run.messages.shown.clear();
        help->findChild<QAction*>(QString::fromLatin1(action))->trigger();
        QCOMPARE(run.messages.shown.value(0),
                 QStringLiteral("error: No site is set (Options.ini [Web] Site): ") + QString::fromLatin1(path));
    }
    // No empty page windows were opened.
    QVERIFY(run.window->findChild<QWidget*>(QStringLiteral("NewsWindow")) == nullptr);
    QVERIFY(run.window->findChild<QWidget*>(QStringLiteral("PollWindow")) == nullptr);
}

}  // namespace vx

QTEST_MAIN(vx::SiteTest)
#include "SiteTest.moc"
