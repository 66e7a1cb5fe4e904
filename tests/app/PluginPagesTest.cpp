// The plug-ins in the running program: their pages in the Options window,
// their live status, and the close while a plug-in call runs.
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "AppTestSupport.h"
#include "options/ui/OptionsWindow.h"
#include "plugins/PluginHost.h"
#include "plugins/ui/PluginPageWidget.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

using Libraries = std::vector<std::pair<fs::path, std::string>>;

// A started program whose plugins/ holds the given libraries.
std::unique_ptr<StartedProgram> startWith(const Libraries& libraries, std::vector<std::string> args = {}) {
    // The callback is given the program folder and copies each library into its plugins/ folder
    // under the name paired with it. A test can therefore install any built variant as
    // "Pellor.so", and the host and the Options tab see that name, not the name of the source
    // file.
    return std::make_unique<StartedProgram>(std::move(args), std::string(), [&](const fs::path& program) {
        fs::create_directories(program / "plugins");
        for (const auto& [from, name] : libraries) fs::copy_file(from, program / "plugins" / name);
    });
}

// Test builds are laid out as <VX_TEST_PLUGINS_DIR>/<name>/<role>.so, so variant("waits",
// "Pellor") is the "waits" build that the tests install as Pellor.so.
fs::path variant(const char* name, const char* role) {
    return fs::path(VX_TEST_PLUGINS_DIR) / name / (std::string(role) + ".so");
}

QTabWidget* tabsOf(ProgramRun& run) {
    return run.controller->tools().options().findChild<QTabWidget*>(QStringLiteral("OptionPages"));
}

QString stateText(ProgramRun& run) {
    return run.controller->tools().options().findChild<QLabel*>(QStringLiteral("PluginStates"))->text();
}

QLabel* label(QWidget* page, const char* name) {
    return page->findChild<QLabel*>(QLatin1String(name));
}

// The test plug-ins log each call they receive to <role>.so.calls beside the installed library.
// When no such file exists the result is an empty string, which is how noPluginsAddsNoPage shows
// that a disabled plug-in was never called.
std::string callsOf(ProgramRun& run, const char* role) {
    const fs::path f = fs::path(run.services.programFolder) / "plugins" / (std::string(role) + ".so.calls");
    return fs::exists(f) ? test::readFile(f) : std::string();
}

}  // namespace

class PluginPagesTest : public QObject {
    Q_OBJECT

private slots:
    void pagesShowTheLiveStatusAsPlainText();
    void noPluginsAddsNoPage();
    void closingWaitsForARunningCall();
    void pellorShowsItsPage();
};

void PluginPagesTest::pagesShowTheLiveStatusAsPlainText() {
    auto program = startWith({{variant("pellor", "Pellor"), "Pellor.so"}});
    ProgramRun& run = program->run;
    QTabWidget* tabs = tabsOf(run);
    // Four built-in pages plus one for the plug-in, whose page is the last tab at index 4.
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(4), QStringLiteral("Plugin - Test"));
    QWidget* page = tabs->widget(4);
    QCOMPARE(page->objectName(), QStringLiteral("PluginPage1"));
    QCOMPARE(label(page, "PluginHeader")->text(), QStringLiteral("Test page 1\n(index 0)"));
    // Markup from a plug-in is text, not formatting.
    QCOMPARE(label(page, "PluginDescription")->text(), QStringLiteral("A plug-in for tests.\n<b>plain</b> text"));
    QCOMPARE(label(page, "PluginDescription")->textFormat(), Qt::PlainText);
    QLabel* status = label(page, "PluginStatus");
    QCOMPARE(status->text(), QStringLiteral("Current Status: Ready"));
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    // The state text lists both library names the host reports, one per line, each with its load
    // state.
    QCOMPARE(stateText(run), QStringLiteral("Pellor.so: loaded\nDorrit.so: missing"));

    // The engine's notices reach the plug-in; its status follows at once.
    run.controller->plugins().host()->statusChanged(true, false, "");
    QCOMPARE(status->text(), QStringLiteral("Current Status: Recording..."));
    QCOMPARE(status->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    // The logged line gives the two flags as 0 or 1 and then the path, which is empty here, so a
    // space comes right before the newline.
    QVERIFY(callsOf(run, "Pellor").find("StatChng 1 0 \n") != std::string::npos);
}

void PluginPagesTest::noPluginsAddsNoPage() {
    auto program = startWith({{variant("pellor", "Pellor"), "Pellor.so"}}, {"/noplugins"});
    ProgramRun& run = program->run;
    // With /noplugins nothing is loaded: there is no fifth tab and both names read disabled.
    QCOMPARE(tabsOf(run)->count(), 4);
    QCOMPARE(stateText(run), QStringLiteral("Pellor.so: disabled\nDorrit.so: disabled"));
    QCOMPARE(callsOf(run, "Pellor"), std::string());

    // A library built for another interface version adds no page, and its state names the version
    // it was built for.
    auto broken = startWith({{variant("wrong_version", "Pellor"), "Pellor.so"}});
    QCOMPARE(tabsOf(broken->run)->count(), 4);
    QVERIFY(stateText(broken->run).startsWith(QStringLiteral("Pellor.so: wrong interface version (built for")));
}

void PluginPagesTest::closingWaitsForARunningCall() {
    auto program = startWith({{variant("waits", "Pellor"), "Pellor.so"}});
    ProgramRun& run = program->run;
    PluginHost* host = run.controller->plugins().host();
    QVERIFY(host != nullptr);
    // The user closes the window while the plug-in waits inside its call.
    QTimer::singleShot(5, run.window.get(), &QWidget::close);
    host->statusChanged(false, true, "/x/a.rep");
    QVERIFY(host->unloaded());
    QTRY_VERIFY(!run.window->isVisible());
    const std::string calls = callsOf(run, "Pellor");
    // The log is cut at the first StatChng so that calls made at load time are left out; the three
    // lines show the call ran to its end although the window was closed meanwhile.
    QCOMPARE(calls.substr(calls.find("StatChng")), std::string("StatChng 0 1 /x/a.rep\nwaited /x/a.rep\ndone /x/a.rep\n"));
    // After unloading, the plug-in's page is gone and the four built-in pages remain.
    QCOMPARE(tabsOf(run)->count(), 4);
}

void PluginPagesTest::pellorShowsItsPage() {
    // VX_PELLOR_PLUGIN is the real library, not a test variant, so the header, description and
    // status below come from it.
    auto program = startWith({{fs::path(VX_PELLOR_PLUGIN), "Pellor.so"}});
    ProgramRun& run = program->run;
    QTabWidget* tabs = tabsOf(run);
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(4), QStringLiteral("Plugin - Pellor.so"));  // the library's own file name
    QWidget* page = tabs->widget(4);
    QCOMPARE(label(page, "PluginHeader")->text(), QStringLiteral("GameCam Video Autosaver\n(version 1.1)"));
    QVERIFY(label(page, "PluginDescription")->text().startsWith(QStringLiteral("If K.O.V.T. enabled, every time")));
    // No capture program was ever set up in this home.
    QVERIFY(label(page, "PluginStatus")->text().startsWith(QStringLiteral("Current Status: Warning! GameCam is not found!")));
    // The warning status is drawn in red, against green for Ready and grey for Recording in the
    // first test.
    QCOMPARE(label(page, "PluginStatus")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

}  // namespace vx

QTEST_MAIN(vx::PluginPagesTest)
#include "PluginPagesTest.moc"
