// The command server of the running program: who may talk to it, what it
// takes, and the commands that reach the main window.
#include <QSignalSpy>
#include <QTest>

#include <future>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "AppTestSupport.h"
#include "app/ReplayBrowser.h"
#include "association/ProgramCommand.h"
#include "autosave/AutoSaveEngine.h"
#include "platform/CommandChannel.h"
#include "platform/qt/SingleInstance.h"
#include "support/ReplayBuilder.h"

namespace vx {

namespace fs = std::filesystem;
using test::SageMagic;
using test::SageReplayBuilder;
using test::SageSlot;

namespace {

// XDG_RUNTIME_DIR plus the name and the process id. Test processes running side by side therefore
// never share a socket.
QString socketPath(const char* name) {
    return QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + QStringLiteral("/%1-%2")
                                                                   .arg(QString::fromLatin1(name))
                                                                   .arg(QCoreApplication::applicationPid());
}

// Sends from another thread while this one runs the event loop.
std::string sendAndWait(const QString& socket, const std::string& text,
                        platform::CommandForm form = platform::CommandForm::Text) {
    // SendProgramCommand blocks, and the server in this same process answers from this thread's
    // event loop, so the send must run on another thread. value_or("none") turns a missing answer
    // into a string the comparisons can show.
    auto answer = std::async(std::launch::async, [path = socket.toStdString(), text, form] {
        return platform::SendProgramCommand(path, text, form, 3000).value_or("none");
    });
    // Events are processed every 10 ms until the answer is ready; without this the server could
    // never reply.
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return answer.get();
}

// Writes raw bytes on a fresh connection and returns what comes back.
std::string rawExchange(const QString& socket, const std::string& bytes) {
    // The socket is spoken to directly, skipping the client's encoding, so that malformed requests
    // can be sent.
    auto answer = std::async(std::launch::async, [path = socket.toStdString(), bytes] {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // addr was zero-filled and at most size minus one bytes are copied, so sun_path always
        // ends in a zero byte.
        std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd);
            return std::string("no connection");
        }
        ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        std::string out;
        char buf[512];
        // The one-second receive timeout ends the loop when the server says nothing, as it does
        // for half a line.
        timeval tv{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        // Everything the server says until it closes or falls silent.
        for (;;) {
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            // Zero means the server closed the connection. A negative value is the timeout or an
            // error. Both end the read.
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fd);
        return out;
    });
    while (answer.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
        QCoreApplication::processEvents();
    }
    return answer.get();
}

}  // namespace

class CommandServerTest : public QObject {
    Q_OBJECT

private slots:
    void languageAndArguments();
    void serverTakesOnlyWellFormedLines();
    void runningProgramRenamesAReplay();
    void commandsWaitForTheStartUp();
    void copyAndLaunchAsksAndStartsTheGameUnderWine();
};

void CommandServerTest::languageAndArguments() {
    struct Case {
        const char* text;
        ProgramCommand::Kind kind;
        const char* argument;
    };
    // Verb names match exactly and by case, so "open" is ignored. The argument runs to the final
    // ")", which keeps "(1)" in the name. In the default form, text after "\r\n" is dropped.
    const Case cases[] = {
        {"Open(/a/b.rep)", ProgramCommand::Kind::Locate, "/a/b.rep"},
        {"Rename(/a/(1).rep)", ProgramCommand::Kind::AutoRename, "/a/(1).rep"},
        {"CopyRepAndLaunchGame(/x.rep)\r\nmore", ProgramCommand::Kind::CopyAndLaunch, "/x.rep"},
        {"KOVT", ProgramCommand::Kind::Kovt, ""},
        {"Open(/a/b.rep", ProgramCommand::Kind::None, ""},  // no closing ")": ignored
        {"open(/a.rep)", ProgramCommand::Kind::None, ""},
        {"Delete(/a.rep)", ProgramCommand::Kind::None, ""},
        {"", ProgramCommand::Kind::None, ""},
    };
    for (const auto& c : cases) {
        const ProgramCommand p = ProgramCommand::Parse(c.text);
        QCOMPARE(int(p.kind), int(c.kind));
        QCOMPARE(p.argument, std::string(c.argument));
    }
    // A verb's command is read whole: a line break belongs to the file name.
    const ProgramCommand whole = ProgramCommand::Parse("Open(/a\nb.rep)", true);
    QCOMPARE(int(whole.kind), int(ProgramCommand::Kind::Locate));
    QCOMPARE(whole.argument, std::string("/a\nb.rep"));
    QCOMPARE(ProgramCommand::Parse("Delete(/a.rep)").ignoredBecause, std::string("unknown command \"Delete\""));
    QCOMPARE(ProgramCommand::Parse("Open(/a").ignoredBecause, std::string("a command is NAME(ARGUMENT) or KOVT"));
    // "--verb AutoRename" takes the next argument as the file even though it looks like a switch
    // ("/KOVT"). The other arguments are passed through in rest, in their order.
    const auto args = TakeCommandArguments({"/minimized", "--verb", "AutoRename", "/KOVT", "/nosplash"});
    QCOMPARE(args.command.value_or(""), std::string("Rename(/KOVT)"));
    QVERIFY(args.whole);
    QCOMPARE(args.rest, (std::vector<std::string>{"/minimized", "/nosplash"}));
    // A relative file is taken from the caller's working folder.
    QCOMPARE(TakeCommandArguments({"--verb", "Locate", "sub/../r.rep"}, "/home/u/replays").command.value_or(""),
             std::string("Open(/home/u/replays/r.rep)"));
    // "--dde" passes its text on as is, so the result is not whole. An unknown verb such as Print
    // gives an error instead.
    QVERIFY(!TakeCommandArguments({"--dde", "KOVT"}).whole);
    QVERIFY(!TakeCommandArguments({"--verb", "Print", "/x"}).error.empty());
    QCOMPARE(TakeCommandArguments({"--dde", "KOVT"}).command.value_or(""), std::string("KOVT"));
    // Shell characters, quotes, a newline and "%" survive encoding and decoding unchanged. The
    // encoded form has no newline, so it fits on one protocol line, while the truncated escape
    // "%4" is refused.
    const std::string odd = "/tmp/a;$(touch x)'\"\nb%.rep";
    QCOMPARE(platform::DecodeCommandLine(platform::EncodeCommandLine(odd)).value_or(""), odd);
    QVERIFY(platform::EncodeCommandLine(odd).find('\n') == std::string::npos);
    QVERIFY(!platform::DecodeCommandLine("%4").has_value());
    // Both checks run before any file is touched: a relative path and a path that is not a regular
    // file are refused with these texts.
    QCOMPARE(CheckCommandFile("relative.rep"), std::string("not an absolute path"));
    QCOMPARE(CheckCommandFile("/"), std::string("not a regular file"));
}

void CommandServerTest::serverTakesOnlyWellFormedLines() {
    const QString socket = socketPath("lines");
    platform::SingleInstance server(socket, QStringLiteral("lines"));
    // claim must succeed before a handler is set and before clients connect.
    QVERIFY(server.claim());
    std::vector<std::pair<std::string, bool>> seen;
    // The handler records each text with its whole flag. The string it returns is the answer the
    // client receives.
    server.setHandler([&seen](const std::string& text, bool whole) {
        seen.emplace_back(text, whole);
        return std::string("accepted");
    });
    // The shell-like text reaches the handler unchanged, as plain characters.
    QCOMPARE(sendAndWait(socket, "Rename(/a b/c;$(rm -rf ~)'\".rep)"), std::string("accepted"));
    QCOMPARE(seen.back(), std::pair(std::string("Rename(/a b/c;$(rm -rf ~)'\".rep)"), false));
    const std::string withNewline = "Open(/a\nb.rep)";
    QCOMPARE(sendAndWait(socket, withNewline, platform::CommandForm::Whole), std::string("accepted"));
    QCOMPARE(seen.back(), std::pair(withNewline, true));  // the newline is part of the name, not a second command
    // Over the raw protocol a request must start with "cmd ". Other text is refused, and so is an
    // escape that is not valid.
    QCOMPARE(rawExchange(socket, "hello\n"), std::string("error unknown request\n"));
    QCOMPARE(rawExchange(socket, "cmd %zz\n"), std::string("error bad encoding\n"));
    // Without a closing newline nothing is handled or answered. The read ends only through the
    // one-second timeout.
    QCOMPARE(rawExchange(socket, "cmd KOVT"), std::string());  // half a line: nothing done
    // An over-long line is refused even when it never ends in a newline.
    QCOMPARE(rawExchange(socket, std::string(platform::SingleInstance::kMaxLine + 10, 'x')),
             std::string("error line too long\n"));
    // An over-long line is refused whole: one answer, nothing of it runs,
    // not even what follows its end.
    QCOMPARE(rawExchange(socket, "cmd " + std::string(platform::SingleInstance::kMaxLine + 10, 'K') + "OVT\ncmd KOVT\n"),
             std::string("error line too long\n"));
    // The longest line that is still taken.
    const std::string longest = "cmd " + std::string(platform::SingleInstance::kMaxLine - 4, 'K') + "\n";
    // "cmd " is four bytes, so this line is exactly kMaxLine bytes before its newline and is still
    // accepted.
    QCOMPARE(rawExchange(socket, longest), std::string("accepted\n"));
    // Three texts reached the handler: the two sendAndWait calls and the longest line. No refused
    // request, and not the "cmd KOVT" after the over-long line, got through.
    QCOMPARE(seen.size(), std::size_t{3});
}

void CommandServerTest::runningProgramRenamesAReplay() {
    StartedProgram p;
    // The replay has players Alpha and Beta, and a file named "Alpha vs Beta.rep" already exists,
    // so the rename must choose another name.
    const fs::path replay = p.write("00000000.rep", SageReplayBuilder(SageMagic::Generals)
                                                        .withSlots({SageSlot::human("Alpha", 1, 4, 0),
                                                                    SageSlot::human("Beta", 2, 3, 1)})
                                                        .build());
    p.write("Alpha vs Beta.rep", "taken");
    // take answers "accepted" at once. The rename itself happens later, hence the polled check for
    // the " {0}" name.
    QCOMPARE(p.run.controller->commands().take("Rename(" + replay.string() + ")"), std::string("accepted"));
    QTRY_VERIFY(fs::exists(p.replays / "Alpha vs Beta {0}.rep"));
    QVERIFY(!fs::exists(replay));
    // The file that already had the name keeps its contents.
    QCOMPARE(test::readFile(p.replays / "Alpha vs Beta.rep"), std::string("taken"));
    // An unreadable replay keeps its name and says so.
    const fs::path junk = p.write("junk.rep", "not a replay");
    QCOMPARE(p.run.controller->commands().take("Rename(" + junk.string() + ")"), std::string("accepted"));
    // An unreadable replay is still accepted, and the failure shows up later as a message.
    QTRY_VERIFY(!p.run.messages.shown.isEmpty() && p.run.messages.shown.last() == QStringLiteral("error: Can't rename file!"));
    QVERIFY(fs::exists(junk));
    // These two are refused at once in take's answer: a relative path gives an error, an unknown
    // verb gives "ignored" with the reason.
    QCOMPARE(p.run.controller->commands().take("Rename(relative.rep)"), std::string("error not an absolute path"));
    QCOMPARE(p.run.controller->commands().take("Nonsense(x)"), std::string("ignored unknown command \"Nonsense\""));
    // A file name with a line break arrives whole through a verb.
    const fs::path broken = p.write("two\nlines.rep", SageReplayBuilder(SageMagic::Generals).build());
    // The second argument marks the command as whole, so the newline stays part of the path passed
    // to Open.
    QCOMPARE(p.run.controller->commands().take("Open(" + broken.string() + ")", true), std::string("accepted"));
    QTRY_COMPARE(p.run.window->browser()->selectedPaths(), QStringList{QString::fromStdString(broken.string())});

    // Open: the file is selected in the main window; KOVT switches the engine on.
    QCOMPARE(p.run.controller->commands().take("Open(" + (p.replays / "Alpha vs Beta {0}.rep").string() + ")"),
             std::string("accepted"));
    QTRY_COMPARE(p.run.window->browser()->selectedPaths(),
                 QStringList{QString::fromStdString((p.replays / "Alpha vs Beta {0}.rep").string())});
    QCOMPARE(p.run.controller->commands().take("KOVT"), std::string("accepted"));
    // The engine is reached through the controller's engine window. KOVT switches it on after take
    // has already answered.
    QTRY_VERIFY(p.run.controller->engine().engine().isOn());
}

void CommandServerTest::commandsWaitForTheStartUp() {
    test::TempDir home;
    test::TempDir::writeTo(home.path() / "replays/a.rep", SageReplayBuilder(SageMagic::Generals).build());
    // The ProgramRun is built but its window is not shown, so the start-up has not run yet.
    ProgramRun run(home);
    // Not shown yet: the start-up has not run, the command waits.
    QCOMPARE(run.controller->commands().take("Rename(" + (home.path() / "replays/a.rep").string() + ")"),
             std::string("accepted"));
    QSignalSpy deferred(&run.controller->commands(), &ReplayCommands::deferred);
    // A command that arrives before the start-up is accepted, then parked. The deferred signal and
    // pending count of one confirm it is held.
    QVERIFY(deferred.wait(5000));
    QCOMPARE(run.controller->commands().pending(), std::size_t{1});
    run.window->show();
    // Showing the window runs the start-up, which empties the queue and performs the rename.
    QTRY_COMPARE(run.controller->commands().pending(), std::size_t{0});
    QTRY_VERIFY(!fs::exists(home.path() / "replays/a.rep"));
}

void CommandServerTest::copyAndLaunchAsksAndStartsTheGameUnderWine() {
    StartedProgram p;
    const fs::path exe = p.home.path() / "game" / "generals.exe";
    test::TempDir::writeTo(exe, "MZ");
    p.run.services.games.at(kZH).InstallPath = exe.string();
    const fs::path log = p.home.path() / "wine.log";
    const fs::path wine = p.home.path() / "fake-wine";
    // The fake Wine is a shell script. It appends its arguments, working folder and WINEPREFIX to
    // a log, so the test can see how the game was started.
    test::TempDir::writeTo(wine, "#!/bin/sh\n{ echo \"args=$*\"; echo \"cwd=$(pwd)\"; echo \"prefix=$WINEPREFIX\"; } >> '" +
                                     log.string() + "'\n");
    // owner_all makes the script executable, so it can be started in place of Wine.
    fs::permissions(wine, fs::perms::owner_all);
    // The program takes the Wine command from its WINE environment entry, here the script.
    p.run.m_env["WINE"] = wine.string();
    const fs::path incoming = p.home.path() / "incoming" / "game;$(touch x).rep";
    test::TempDir::writeTo(incoming, SageReplayBuilder(SageMagic::Generals).build());

    // One Yes answers the launch question. The file is new to the replay folder, so no overwrite
    // question comes first.
    p.run.messages.answers = {UserMessages::Answer::Yes};
    QCOMPARE(p.run.controller->commands().take("CopyRepAndLaunchGame(" + incoming.string() + ")"), std::string("accepted"));
    QTRY_VERIFY(fs::exists(log));
    // The log may exist before the script has written all three lines, so the check waits for the
    // last one.
    QTRY_VERIFY(test::readFile(log).find("prefix=") != std::string::npos);
    const std::string logged = test::readFile(log);
    // The executable is the only argument and the working folder is the replay's source folder.
    // WINEPREFIX is set to the home's "no-wine" folder.
    QVERIFY(logged.find("args=" + exe.string() + "\n") != std::string::npos);
    QVERIFY(logged.find("cwd=" + incoming.parent_path().string() + "\n") != std::string::npos);
    QVERIFY(logged.find("prefix=" + (p.home.path() / "no-wine").string()) != std::string::npos);
    QCOMPARE(p.run.messages.shown.last(), QStringLiteral("ask: Launching ZH... Continue?"));
    QVERIFY(fs::exists(p.replays / incoming.filename()));
    // The name's "$(touch x)" was never run as a command: no file x appeared in the folder it came
    // from.
    QVERIFY(!fs::exists(p.home.path() / "incoming" / "x"));

    // A replay of that name is there already: it is kept unless the user says so.
    test::TempDir::writeTo(p.replays / incoming.filename(), "older");
    p.run.messages.shown.clear();
    // The first No keeps the existing replay and the second declines the launch, which gives
    // exactly two messages.
    p.run.messages.answers = {UserMessages::Answer::No, UserMessages::Answer::No};
    QCOMPARE(p.run.controller->commands().take("CopyRepAndLaunchGame(" + incoming.string() + ")"), std::string("accepted"));
    QTRY_COMPARE(p.run.messages.shown.size(), 2);
    QVERIFY(p.run.messages.shown.at(0).contains(QStringLiteral("already exists")));
    QVERIFY(p.run.messages.shown.at(1).startsWith(QStringLiteral("ask: Launching ZH")));
    QCOMPARE(test::readFile(p.replays / incoming.filename()), std::string("older"));

    // No executable: the warning, and nothing started.
    p.run.services.games.at(kZH).InstallPath.clear();
    p.run.messages.shown.clear();
    // With no executable, the launch question is never asked, so one answer, for the overwrite
    // question, is enough.
    p.run.messages.answers = {UserMessages::Answer::No};  // keep the replay that is there
    QCOMPARE(p.run.controller->commands().take("CopyRepAndLaunchGame(" + incoming.string() + ")"), std::string("accepted"));
    QTRY_VERIFY(!p.run.messages.shown.isEmpty() &&
                p.run.messages.shown.last().startsWith(
                    QStringLiteral("warning: Sorry, program cannot find path to this game executable file.")));
    // ... and the replay is shown all the same.
    QTRY_COMPARE(p.run.window->browser()->selectedPaths(), QStringList{QString::fromStdString(incoming.string())});

    // No Wine to start the game with: said in one message, and the replay shown.
    p.run.services.games.at(kZH).InstallPath = exe.string();
    // WINE now names a missing file. The launch fails with one error message that quotes that
    // path.
    p.run.m_env["WINE"] = (p.home.path() / "no-such-wine").string();
    const fs::path other = p.home.path() / "incoming" / "second.rep";
    test::TempDir::writeTo(other, SageReplayBuilder(SageMagic::Generals).build());
    p.run.messages.shown.clear();
    // The replay is new, so only the launch question is asked, and Yes lets the start be tried.
    p.run.messages.answers = {UserMessages::Answer::Yes};
    QCOMPARE(p.run.controller->commands().take("CopyRepAndLaunchGame(" + other.string() + ")"), std::string("accepted"));
    QTRY_VERIFY(!p.run.messages.shown.isEmpty() && p.run.messages.shown.last().startsWith(QStringLiteral("error:")));
    QCOMPARE(p.run.messages.shown.last(),
             QStringLiteral("error: Zero Hour could not be started: %1 was not found.")
                 .arg(QString::fromStdString((p.home.path() / "no-such-wine").string())));
    QTRY_COMPARE(p.run.window->browser()->selectedPaths(), QStringList{QString::fromStdString(other.string())});
}

}  // namespace vx

QTEST_MAIN(vx::CommandServerTest)
#include "CommandServerTest.moc"
