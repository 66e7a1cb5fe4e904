/*
 * Runs program commands that arrive as text. take passes the text to a queue and, when it is
 * accepted, schedules runNext on a single-shot timer. runNext pulls the next command that may run
 * now. While the queue holds commands that the blocking predicate holds back, it retries every
 * kRetryMs and emits deferred. Each command runs with m_inCommand set, which holds back nested
 * commands, and then the next one is scheduled. Commands locate a replay in the browser, rename
 * it, copy it and launch its game under a watched QProcess, switch the engine on, or close the
 * window.
 */
#include "app/ReplayCommands.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>

#include <filesystem>

#include "app/AppServices.h"
#include "app/EngineParts.h"
#include "app/MainWindow.h"
#include "app/ReplayBrowser.h"
#include "app/ReplayView.h"
#include "association/GameLaunch.h"
#include "autosave/AutoSaveEngine.h"
#include "autosave/FreeName.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/AutoSaveWindow.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayDispatcher.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace fs = std::filesystem;

namespace {
// With a game starting, the databases load a while later.
constexpr int kLaunchStartupDelayMs = 9000;
// Time between retries while the queue's predicate holds commands back.
constexpr int kRetryMs = 200;
}  // namespace

ReplayCommands::ReplayCommands(AppServices& services, MainWindow& window, ReplayView& view, EngineParts& engine,
                               CommandStartup startup)
    : QObject(&window),
      m_services(services),
      m_window(window),
      m_view(view),
      m_engine(engine),
      m_startup(std::move(startup)),
      // Commands wait for the start-up, and never run inside another command,
      // a modal question, a database job or a search.
      m_queue(services.programFolder,
              [this] {
                  return !m_startup.done() || m_inCommand || QApplication::activeModalWidget() != nullptr ||
                         (m_startup.busy && m_startup.busy());
              }),
      m_timer(new QTimer(this)) {
    // A single-shot timer restarted by start collapses several runSoon calls into one runNext.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &ReplayCommands::runNext);
}

std::string ReplayCommands::take(const std::string& text, bool whole) {
    std::string answer = m_queue.take(text, whole);
    // Only the answer "accepted" schedules a run; every answer goes back to the caller unchanged.
    if (answer == "accepted") runSoon();
    return answer;
}

void ReplayCommands::runSoon() {
    if (!m_queue.empty()) m_timer->start(0);
}

void ReplayCommands::runNext() {
    std::optional<ProgramCommand> command = m_queue.next();
    if (!command) {
        // A queue that is not empty but has nothing runnable means a blocking condition holds, so
        // it polls again later.
        if (!m_queue.empty()) {
            m_timer->start(kRetryMs);
            emit deferred();
        }
        return;
    }
    m_inCommand = true;
    switch (command->kind) {
        case ProgramCommand::Kind::Locate:
            locate(command->argument);
            break;
        case ProgramCommand::Kind::AutoRename:
            autoRename(command->argument);
            break;
        case ProgramCommand::Kind::CopyAndLaunch:
            copyAndLaunch(command->argument);
            break;
        case ProgramCommand::Kind::Kovt: {
            const int game = m_view.shownReplay().summary.Game;
            // A game index outside the known games falls back to game 0, as autoRename and
            // copyAndLaunch also do.
            m_engine.switchOnFor(game < kGameCount ? game : 0);
            break;
        }
        case ProgramCommand::Kind::Close:
            // Closing is posted, so the window closes after runNext has returned rather than from
            // inside the command.
            QTimer::singleShot(0, &m_window, &QWidget::close);
            break;
        case ProgramCommand::Kind::None:
            break;
    }
    // Cleared before runSoon, so the queue's predicate lets the next command through.
    m_inCommand = false;
    runSoon();
}

void ReplayCommands::locate(const std::string& file) {
    if (m_window.isMinimized()) m_window.showNormal();
    const QFileInfo info(qs(file));
    m_window.setBrowserFolder(info.absolutePath());
    m_window.browser()->selectPath(info.absoluteFilePath());
    // When the list could not select the file but the file exists, it is read and shown directly,
    // so the command still shows the replay.
    if (!m_window.browser()->selectedPaths().contains(info.absoluteFilePath()) && info.exists()) {
        m_view.showRead(file, ReadReplay(m_services.replay, file, kBuildGameType));
    }
    m_window.browser()->setFocus();
}

void ReplayCommands::autoRename(const std::string& file) {
    AppServices& s = m_services;
    ReplayNameGenerator& namer = m_engine.namer();
    const std::string name = namer.shortenedName(file);
    // No name (not a replay, or names are not made): the file keeps its name.
    if (name.empty()) {
        if (s.messages != nullptr) s.messages->error(QStringLiteral("Can't rename file!"));
        return;
    }
    // The game comes from the namer's working summary, clamped like the others, and gives the
    // extension of the new name.
    const int game = namer.working().Game < kGameCount ? namer.working().Game : 0;
    const fs::path folder = fs::path(file).parent_path();
    // The error_code overload makes a failed probe count as a free name instead of throwing.
    const fs::path target = FreeFileName(folder, name, s.games[game].Extension, [](const fs::path& p) {
        std::error_code ec;
        return fs::exists(p, ec);
    });
    std::error_code ec;
    // On failure the old file, if it is still there, is read and shown again.
    if (!m_engine.engine().renameWithStatistics(file, target.string())) {
        if (s.messages != nullptr) s.messages->error(QStringLiteral("Can't rename file!"));
        if (fs::exists(file, ec)) m_view.showRead(file, ReadReplay(s.replay, file, kBuildGameType));
        return;
    }
    // On success the browser lists the folder and selects the file under its new name.
    m_window.setBrowserFolder(qs(folder.string()));
    m_window.browser()->selectPath(qs(target.string()));
    m_window.browser()->setFocus();
}

void ReplayCommands::databasesNow() {
    // Databases load only when they are not loaded yet and a loader was supplied.
    if (!m_services.databases->loaded() && m_startup.loadDatabasesNow) m_startup.loadDatabasesNow();
}

void ReplayCommands::copyAndLaunch(const std::string& file) {
    AppServices& s = m_services;
    m_window.hideWaitPanel();
    // The list stays disabled while databases are still to load, unless databases are switched
    // off.
    if (!s.databases->loaded() && !s.switches.noDatabases) m_window.setFileListEnabled(false);
    // A quick read: no database update and no header details.
    const ReplayRead read = ReadReplay(s.replay, file, kNoDatabaseUpdate | kSkipHeaderDetails);
    const int game = read.summary.Game < kGameCount ? read.summary.Game : 0;
    const std::string& install = s.games[game].InstallPath;
    // The install path has its environment variables expanded and is made native; an empty install
    // path gives PlanLaunch an empty path.
    const LaunchPlan plan =
        PlanLaunch(read, file, s.prefs->repPath[static_cast<std::size_t>(game)],
                   install.empty() ? fs::path() : s.system.paths().nativePath(s.system.paths().expandEnvironment(install)));
    // Every refusal does the same three things: loads the databases now, enables the list again
    // and shows the engine window.
    auto refuse = [&] {
        databasesNow();
        m_window.setFileListEnabled(true);
        m_engine.window().showFromMain();
    };
    if (plan.outcome == LaunchPlan::Outcome::NotAReplay) {
        m_window.showStatusMessage(QStringLiteral("Invaild Replay file!"));
        refuse();
        return;
    }
    if (plan.outcome == LaunchPlan::Outcome::NoReplayFolder) {
        s.messages->information(QStringLiteral(
            "Replays Base Folder is EMPTY for that game\r\n(You can select it through KOVT => Current Game, select "
            "your Game;\r\nOptions => Global => Path To Current Replays Folder....)"));
        refuse();
        return;
    }
    // Into the game's replay folder: never over a file of the same name without asking.
    if (!plan.copyTo.empty()) {
        // The first copy never overwrites; an existing file leads to the question, and Yes copies
        // again with overwrite.
        LaunchCopy copy = CopyForLaunch(file, plan.copyTo, false);
        if (copy.outcome == LaunchCopy::Outcome::Exists) {
            const auto answer = s.messages->askYesNoCancel(
                QStringLiteral("The file \"%1\" already exists. Replace it?").arg(qs(plan.copyTo.string())), true);
            if (answer == UserMessages::Answer::Cancel) {
                refuse();
                return;
            }
            copy = answer == UserMessages::Answer::Yes ? CopyForLaunch(file, plan.copyTo, true) : LaunchCopy{};
        }
        if (copy.outcome == LaunchCopy::Outcome::Failed) {
            s.messages->error(QStringLiteral("Can't copy the replay into %1: %2")
                                  .arg(qs(plan.copyTo.parent_path().string()), qs(copy.why)));
            refuse();
            return;
        }
    }
    // Without an executable the replay is still shown through locate after the warning.
    if (plan.executable.empty()) {
        m_window.raise();
        m_window.activateWindow();
        s.messages->warning(QStringLiteral("Sorry, program cannot find path to this game executable file.\r\n"
                                           "Please report this problem to the makers of Vantrix."));
        m_window.setFileListEnabled(true);
        // Never nothing: the replay is shown.
        locate(file);
        return;
    }
    m_window.raise();
    m_window.activateWindow();
    const auto answer =
        s.messages->askYesNoCancel(QStringLiteral("Launching %1... Continue?").arg(qs(s.games[game].Code)), false);
    // Yes launches, then loads the databases after kLaunchStartupDelayMs (9000 ms); Cancel closes
    // the window when the databases are not loaded; any other answer loads them now and enables
    // the list.
    if (answer == UserMessages::Answer::Yes) {
        launchGame(GameLaunch::Build(plan.executable, s.prefs->defOp, s.prefs->cmdLineParams, file, s.env), game, file);
        if (!s.databases->loaded() && m_startup.loadDatabasesIn) m_startup.loadDatabasesIn(kLaunchStartupDelayMs);
        return;
    }
    if (answer == UserMessages::Answer::Cancel && !s.databases->loaded()) {
        m_window.close();
        return;
    }
    databasesNow();
    m_window.setFileListEnabled(true);
}

void ReplayCommands::launchFailed(int game, const std::string& file, const QString& why) {
    // A failed launch enables the list, brings the window forward, reports why and shows the
    // replay.
    m_window.setFileListEnabled(true);
    m_window.raise();
    m_window.activateWindow();
    m_services.messages->error(
        QStringLiteral("%1 could not be started: %2.").arg(qs(GameShortName(m_services.games[game])), why));
    locate(file);
}

void ReplayCommands::launchGame(const GameLaunch& launch, int game, const std::string& file) {
    // One game is watched at a time; its end switches the engine off.
    if (m_game != nullptr) return;
    // The program that starts the game (Wine) must be there.
    const QString program = qs(launch.program);
    // A program name with '/' is checked as a file, e.g. "/usr/bin/wine"; a bare name such as
    // "wine" is searched on PATH.
    const bool found = program.contains(QLatin1Char('/')) ? QFileInfo(program).isExecutable()
                                                           : !QStandardPaths::findExecutable(program).isEmpty();
    if (!found) {
        launchFailed(game, file, QStringLiteral("%1 was not found").arg(program));
        return;
    }
    m_game = new QProcess(this);
    m_game->setProgram(qs(launch.program));
    QStringList args;
    for (const std::string& a : launch.arguments) args << qs(a);
    m_game->setArguments(args);
    m_game->setWorkingDirectory(qs(launch.workingFolder));
    // The game's output goes nowhere.
    m_game->setStandardOutputFile(QProcess::nullDevice());
    m_game->setStandardErrorFile(QProcess::nullDevice());
    // WINEPREFIX is added to the system environment only when the launch names a prefix.
    if (launch.winePrefix) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("WINEPREFIX"), qs(*launch.winePrefix));
        m_game->setProcessEnvironment(env);
    }
    // When the game ends, a running engine is toggled off and m_game is cleared, so the next
    // launch is allowed.
    connect(m_game, &QProcess::finished, this, [this] {
        if (m_engine.engine().isOn()) m_engine.window().toggleEngine();
        m_game->deleteLater();
        m_game = nullptr;
    });
    connect(m_game, &QProcess::errorOccurred, this, [this, game, file](QProcess::ProcessError error) {
        // Only FailedToStart is handled here: QProcess emits no finished for a process that never
        // started, so this handler must clear m_game itself; other errors end in finished.
        if (error != QProcess::FailedToStart) return;
        const QString why = m_game->errorString();
        m_game->deleteLater();
        m_game = nullptr;
        launchFailed(game, file, why);
    });
    // start returns at once; the two handlers above report how the start went.
    m_game->start();
}

}  // namespace vx
