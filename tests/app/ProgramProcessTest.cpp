// The installed programs as a user runs them: vantrix started for real, and
// further starts that hand it a file manager's verb.
#include <QDir>
#include <QProcess>
#include <QTest>

#include <filesystem>

#include "platform/CommandChannel.h"
#include "support/ReplayBuilder.h"
#include "support/TempDir.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// A desktop of the test's own: home, XDG folders and a private runtime folder.
struct Desktop {
    // Declared first so it is built before home and runtime, whose initialisers call dir.path().
    test::TempDir dir;
    fs::path home = dir.path() / "program";
    fs::path runtime = dir.path() / "runtime";

    Desktop() {
        fs::create_directories(home);
        fs::create_directories(runtime);
        // The XDG base directory rules require the runtime folder to be accessible only to its
        // owner (mode 0700), and replace clears every other permission bit.
        fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    }
    // HOME and each XDG folder point inside the temporary folder, so a run reads and writes no
    // real user settings. WINEPREFIX names a folder that does not exist, and the offscreen
    // platform lets the program start without a display.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString base = QString::fromStdString(dir.path().string());
        env.insert(QStringLiteral("HOME"), base + QStringLiteral("/user"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), base + QStringLiteral("/user/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), base + QStringLiteral("/user/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), base + QStringLiteral("/user/.cache"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString::fromStdString(runtime.string()));
        env.insert(QStringLiteral("WINEPREFIX"), base + QStringLiteral("/no-wine"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        return env;
    }
    // The running program's command server listens on this socket. The test pings it to learn when
    // the program is up, and sends Close through it at the end.
    std::string socket() const { return (runtime / "Vantrix.socket").string(); }
};

struct Result {
    // Without a real exit code, -1 and an empty error text are what a timed-out run returns, so
    // any case expecting an exit code fails on it.
    int exit = -1;
    QString err;
};

Result runVantrix(const Desktop& d, const QStringList& args, const fs::path& workingFolder) {
    QProcess p;
    p.setProcessEnvironment(d.environment());
    // The working folder makes relative names such as "a.rep" resolve inside the replays folder.
    p.setWorkingDirectory(QString::fromStdString(workingFolder.string()));
    p.start(QStringLiteral(VX_VANTRIX_PROGRAM), args);
    // A start that hangs for 30 s is killed and then waited for so the process is reaped, and the
    // default Result is returned.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

}  // namespace

class ProgramProcessTest : public QObject {
    Q_OBJECT

private slots:
    void verbsReachTheRunningProgramAndSayHowTheyEnded();
};

void ProgramProcessTest::verbsReachTheRunningProgramAndSayHowTheyEnded() {
    Desktop d;
    const fs::path replays = d.dir.path() / "replays";
    test::TempDir::writeTo(replays / "a.rep", test::SageReplayBuilder(test::SageMagic::Generals).build());
    test::TempDir::writeTo(replays / "line\nbreak.rep", test::SageReplayBuilder(test::SageMagic::Generals).build());

    QProcess program;
    program.setProcessEnvironment(d.environment());
    // The first start stays running with its home in the test folder. Each later start below
    // passes its arguments on to it and exits.
    program.start(QStringLiteral(VX_VANTRIX_PROGRAM), {QStringLiteral("--home"), QString::fromStdString(d.home.string())});
    QVERIFY(program.waitForStarted());
    // Up once its command server answers.
    QTRY_VERIFY_WITH_TIMEOUT(platform::SendProgramCommand(d.socket(), "Ping", platform::CommandForm::Text, 500)
                                 .has_value(),
                             30000);

    // Each case is one further start: its arguments, the exit code it must end with, and text its
    // standard error must contain. An empty err text is contained in any output, so it checks only
    // the exit code.
    struct Case {
        const char* name;
        QStringList args;
        int exit;
        const char* err;
    };
    const Case cases[] = {
        {"relative file", {QStringLiteral("--verb"), QStringLiteral("Locate"), QStringLiteral("a.rep")}, 0, ""},
        {"line break in the name",
         {QStringLiteral("--verb"), QStringLiteral("Locate"), QStringLiteral("line\nbreak.rep")}, 0, ""},
        {"missing file", {QStringLiteral("--verb"), QStringLiteral("Locate"), QStringLiteral("gone.rep")}, 1,
         "No such file or directory"},
        {"unknown command", {QStringLiteral("--dde"), QStringLiteral("Print(x)")}, 1, "unknown command \"Print\""},
        {"no command: brought to the front", {}, 0, ""},
        // The launcher's "vantrix %f".
        {"a file to show", {QStringLiteral("a.rep")}, 0, ""},
        {"a switch is no file", {QStringLiteral("/minimized")}, 0, ""},
    };
    for (const Case& c : cases) {
        // Every case runs in the replays folder, so "a.rep" and "line\nbreak.rep" resolve to the
        // files written above, while "gone.rep" does not exist.
        const Result r = runVantrix(d, c.args, replays);
        // On failure the message gives the case name, the exit code seen and the error output.
        QVERIFY2(r.exit == c.exit, qPrintable(QStringLiteral("%1: exit %2, %3").arg(QLatin1String(c.name)).arg(r.exit).arg(r.err)));
        QVERIFY2(r.err.contains(QString::fromUtf8(c.err)), qPrintable(QLatin1String(c.name) + QStringLiteral(": ") + r.err));
    }

    // The updater's way to end it.
    const auto closed = platform::SendProgramCommand(d.socket(), "Close(" + d.home.string() + ")",
                                                     platform::CommandForm::Whole, 5000);
    // value_or turns a missing reply into "none", so the comparison fails with a readable value
    // instead of throwing.
    QCOMPARE(closed.value_or("none"), std::string("accepted"));
    // If the program does not end after Close, it is killed so no process outlives the test, and
    // the test then fails.
    if (!program.waitForFinished(30000)) {
        program.kill();
        QFAIL("vantrix did not close");
    }
}

}  // namespace vx

QTEST_MAIN(vx::ProgramProcessTest)
#include "ProgramProcessTest.moc"
