/*
 * Runs the auto-save engine from the terminal until an interrupt or termination signal, or for a
 * single look with --once. RunWatchCommand loads the program folder, picks and checks the game,
 * and blocks SIGINT and SIGTERM so that every wait can take them through sigtimedwait. WatchOutput
 * echoes each engine log line and rewrites the log file; WatchPluginPages shows plug-in status and
 * messages on standard error. On the way out, naming options and allowed clans are saved only when
 * they changed.
 */
#include "cli/WatchCommand.h"

#include <chrono>
#include <csignal>
#include <ctime>
#include <ostream>

#include "autosave/AutoSaveEngine.h"
#include "autosave/ClockTimers.h"
#include "autosave/ReplayNameGenerator.h"
#include "cli/CliArguments.h"
#include "cli/CliProgram.h"
#include "core/TextFile.h"
#include "plugins/EnginePluginBridge.h"
#include "plugins/PluginHost.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramSettings.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Prints what the engine does and keeps "Log.txt" in step with each save.
class WatchOutput final : public EngineViewHook {
public:
    WatchOutput(std::ostream& out, std::ostream& err, fs::path logFile, std::vector<std::string>& log)
        : m_out(out), m_err(err), m_logFile(std::move(logFile)), m_log(log) {}

    void engineSwitched(bool) override {}
    void savedCountChanged(int) override {}
    // m_log is the same vector given to the engine, and the whole file is rewritten from it after
    // each line.
    void logLineAdded(const std::string& line) override {
        m_out << line << std::endl;
        if (!WriteTextLines(m_logFile, m_log)) m_err << "vantrix-cli watch: cannot write " << m_logFile << '\n';
    }
    void warning(const std::string& text) override { m_err << "warning: " << text << '\n'; }
    void replayOffered(const std::string& path) override {
        // This command cannot confirm a save; the offer has to be confirmed in the program.
        m_out << "Replay Can Be Saved: " << path << " (confirm it in Vantrix)" << std::endl;
    }

private:
    std::ostream& m_out;
    std::ostream& m_err;
    fs::path m_logFile;
    std::vector<std::string>& m_log;
};

// The plug-ins' pages on the terminal: each status they show, and their messages.
class WatchPluginPages final : public PluginPageHost {
public:
    explicit WatchPluginPages(std::ostream& err) : m_err(err) {}

    void pageAdded(int, const std::string&) override {}
    void descriptionSet(int, const std::string&) override {}
    void statusSet(int page, const std::string& text, std::uint32_t) override {
        m_err << "plug-in page " << page << ": " << text << std::endl;
    }
    void tabCaptionSet(int, const std::string&) override {}
    void tabIconSet(int, int) override {}
    void pagesRemoved() override {}
    void message(int, const std::string& text) override { m_err << "plug-in: " << text << std::endl; }

private:
    std::ostream& m_err;
};

std::int64_t steadyMs() {
    using namespace std::chrono;
    // A steady clock, so changes to the wall clock do not move the timers.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Waits, or returns false at once when an interrupt or termination signal
// arrives (the signals are blocked and taken here, so no handler is needed).
bool waitForSignal(const sigset_t& stopSignals, std::int64_t ms) {
    // Splits the milliseconds for timespec: 2500 ms gives 2 s and 500000000 ns.
    timespec t{static_cast<std::time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000)};
    for (;;) {
        // Returns the signal number, taking it off the pending set, when SIGINT or SIGTERM is
        // pending.
        const int got = ::sigtimedwait(&stopSignals, nullptr, &t);
        if (got > 0) return false;
        // Any failure other than EINTR, including the EAGAIN of an expired wait, counts as time
        // having passed.
        if (errno != EINTR) return true;  // the time ran out
    }
}

}  // namespace

int RunWatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    // --once and --plugins are flags; --home and --game take a value.
    const CliArguments a = CliArguments::parse(args, {{"--once", "--plugins"}, {"--home", "--game"}});
    if (!a.error().empty() || !a.positional().empty()) {
        err << "usage: vantrix-cli watch [--home DIR] [--game CODE] [--once] [--plugins]\n";
        return 2;
    }
    const std::optional<std::string> home = a.value("--home");
    const std::optional<std::string> code = a.value("--game");
    const bool once = a.has("--once");

    CliProgram program(CliProgramFolder(home, env));
    const fs::path& folder = program.folder;
    Settings& settings = program.settings;
    const GameCatalogue& games = program.games;
    ProgramOptions& prefs = program.prefs;
    std::vector<std::string>& allowed = program.allowedClans;
    if (code) {
        const int game = games.indexOfCode(*code);
        if (game < 0) {
            err << "vantrix-cli watch: unknown game '" << *code << "'\n";
            return 2;
        }
        // --game overrides the chosen game for this run.
        prefs.change([game](ProgramSettings& p) { p.curGame = game; });
    }
    // Clamped so an out-of-range stored game still indexes the catalogue.
    prefs.change([](ProgramSettings& p) { p.curGame = std::clamp(p.curGame, 0, kGameCount - 1); });
    const GameClass& game = games[prefs->curGame];
    // Refused when the game has no auto-save or no new-replay check.
    if (!game.has(kAutoSave) || game.NewReplayCheck == ReplayCheckKind::None) {
        err << "vantrix-cli watch: " << game.Code << " replays cannot be watched\n";
        return 2;
    }
    // Confirming needs the hot key of the program.
    prefs.change([](ProgramSettings& p) { p.saveByRequest = false; });

    const fs::path logFile = folder / files::kLog;
    // A missing or unreadable log starts empty. Otherwise its lines are kept, and each rewrite
    // writes them out again with the new ones.
    std::vector<std::string> log = ReadTextLines(logFile).value_or(std::vector<std::string>{});

    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    sigset_t previous;
    ::pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    bool stopped = false;

    ReplayContext replays(games);
    NamingOptions naming = prefs->naming;
    ReplayNameGenerator namer(replays, naming, allowed, program.forbiddenClans);
    WatchOutput output(out, err, logFile, log);
    // Every wait, the engine's and the plug-ins', ends early on Ctrl+C.
    const auto sleepUnlessStopped = [&](std::int64_t ms) {
        // stopped latches: once set, later calls return at once without waiting.
        if (!stopped && !waitForSignal(stopSignals, ms)) stopped = true;
    };
    ClockTimers timers(steadyMs);
    EngineHooks ports;
    ports.timers = &timers;
    ports.view = &output;
    AutoSaveEngine engine(replays, prefs, settings, namer, log, ports);

    // The plug-ins hear the engine as they do in the program.
    WatchPluginPages pluginPages(err);
    // Plug-in waits go through sleepUnlessStopped, so they also end on a stop signal.
    PlainPluginCalls pluginCalls([&sleepUnlessStopped](std::uint32_t ms) { sleepUnlessStopped(ms); });
    std::unique_ptr<PluginHost> plugins;
    std::unique_ptr<EnginePluginBridge> bridge;
    if (a.has("--plugins")) {
        plugins = std::make_unique<PluginHost>(folder / files::kPlugins, pluginPages, pluginCalls);
        plugins->load(false);
        for (const PluginSlotReport& r : plugins->report()) {
            // Missing is an ordinary absence and is not printed.
            if (r.state != PluginState::Missing) {
                err << r.file << ": " << PluginStateWord(r.state) << (r.error.empty() ? "" : ": " + r.error) << '\n';
            }
        }
        bridge = std::make_unique<EnginePluginBridge>(*plugins);
        // The engine gets a listener only with --plugins.
        engine.setListener(bridge.get());
    }

    // Snapshots compared after the run to decide what must be saved.
    const NamingOptions namingBefore = naming;
    const std::size_t allowedBefore = allowed.size();
    // Paired with the toggle after the loops, so the engine runs only while the command watches.
    engine.toggle();
    if (once) {
        // --once does one poll, then runs timers only while an offer is still pending.
        engine.poll();
        // An offer's pause ends before the look is over, as it would in the program.
        while (!stopped && engine.offering()) {
            // At least 1 ms, so a timer that is already due does not turn this into a busy loop.
            sleepUnlessStopped(std::max<std::int64_t>(1, timers.msUntilNext()));
            timers.runDue(engine);
        }
    } else {
        err << "Watching " << engine.lastReplayPath() << " every " << prefs->recheckInterval
            << " s (Ctrl+C stops)\n";
        while (!stopped) {
            const std::int64_t wait = timers.msUntilNext();
            // When no wait is needed, due timers run at once. A stop signal breaks out without
            // running them.
            if (wait > 0 && !waitForSignal(stopSignals, wait)) break;
            timers.runDue(engine);
        }
    }
    engine.toggle();
    // Plug-ins unload only after the engine has stopped.
    if (plugins) plugins->unload();
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    // What naming changed for good is kept, as the program keeps it.
    bool written = true;
    if (!(naming == namingBefore)) written = SaveNamingOptions(settings, naming) && written;
    // Only what changed is written. If naming is unchanged and the allowed list grew from 4 to 5
    // clans, only the clan file is written.
    if (allowed.size() != allowedBefore) written = WriteTextLines(folder / files::kAllowedClans, allowed) && written;
    if (!written) {
        err << "vantrix-cli watch: settings could not be saved in " << folder.string() << '\n';
        // Status 1 when either write fails.
        return 1;
    }
    return 0;
}

}  // namespace vx
