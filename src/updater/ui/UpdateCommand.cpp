/*
 * Runs the update protocol from the command line, without the window. parse turns the arguments
 * into exactly one mode plus options. RunUpdateCommand then picks the program folder and takes one
 * of two paths. For --install-archive it closes the running program and installs the given files.
 * For the other modes it asks an UpdateSession for the site's answer, prints it, and for download
 * or install fetches the chosen rows and passes the saved files to installAll. runLoop makes each
 * asynchronous session step block until its callback fires.
 */
#include "updater/ui/UpdateCommand.h"

#include <QEventLoop>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "core/Numbers.h"
#include "platform/CommandChannel.h"
#include "platform/InstallLayout.h"
#include "platform/linux/LinuxPlatform.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/QtText.h"
#include "updater/ArchiveInstaller.h"
#include "updater/InstallLocation.h"
#include "updater/ProgramCloser.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdaterTexts.h"
#include "updater/ui/UpdateSession.h"

namespace vx {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Printed alone for --help, and after the error line whenever parsing fails.
constexpr const char* kUsage =
    "usage: vantrix-update --check [--silent] | --download [--only LIST] | --install [--only LIST]\n"
    "                      | --install-archive FILE...\n"
    "                      [--server URL] [--home DIR] [--installed-version V] [--ca-file PEM] [--json]\n";

enum class Mode { None, Check, Download, Install, InstallArchive };

// A non-empty error means parsing stopped at that argument, and every later check is skipped.
struct Options {
    Mode mode = Mode::None;
    bool silent = false;
    bool json = false;
    std::optional<std::string> server, home, version, caFile;
    std::optional<std::set<int>> only;  // 1-based rows
    std::vector<std::string> archives;
    std::string error;
};

// Each comma-separated piece must parse as an integer of at least 1, or the whole list is
// rejected; "3,1,3" gives {1,3}. Since the loop runs while start <= size, the piece after the last
// comma is checked too, so a trailing comma sends an empty piece to parseInt.
std::optional<std::set<int>> parseList(const std::string& text) {
    std::set<int> rows;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const auto n = numbers::parseInt(text.substr(start, end - start));
        if (!n || *n < 1) return std::nullopt;
        rows.insert(*n);
        start = end + 1;
    }
    return rows;
}

// Only the first error is kept, because the loop ends as soon as error is set.
Options parse(const std::vector<std::string>& args) {
    Options o;
    const auto setMode = [&](Mode m) {
        // A second mode flag records the error and still overwrites the mode, but the loop then
        // stops and the error wins.
        if (o.mode != Mode::None) o.error = "only one of --check, --download, --install, --install-archive";
        o.mode = m;
    };
    for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--check") {
            setMode(Mode::Check);
        } else if (a == "--download") {
            setMode(Mode::Download);
        } else if (a == "--install") {
            setMode(Mode::Install);
        } else if (a == "--install-archive") {
            setMode(Mode::InstallArchive);
        } else if (a == "--silent") {
            o.silent = true;
        } else if (a == "--json") {
            o.json = true;
        } else if ((a == "--server" || a == "--home" || a == "--installed-version" || a == "--ca-file" ||
                    a == "--only") &&
                   hasValue) {
            // A value option is consumed only when a value follows. "--server" as the last
            // argument falls through to the final branch and is reported as unknown.
            const std::string& v = args[++i];
            if (a == "--server") o.server = v;
            if (a == "--home") o.home = v;
            if (a == "--installed-version") o.version = v;
            if (a == "--ca-file") o.caFile = v;
            if (a == "--only") {
                o.only = parseList(v);
                if (!o.only) o.error = "--only takes row numbers such as 1,3";
            }
        } else if (o.mode == Mode::InstallArchive && !a.empty() && a.rfind("--", 0) != 0) {
            o.archives.push_back(a);
        } else {
            o.error = "unknown argument '" + a + "'";
        }
    }
    if (o.error.empty() && o.mode == Mode::None) o.error = "nothing to do";
    if (o.error.empty() && o.mode == Mode::InstallArchive && o.archives.empty()) o.error = "no archive given";
    return o;
}

// Waits for an asynchronous step on an event loop of its own.
template <typename Start>
void runLoop(Start start) {
    // The flag covers a start that calls its callback at once: quit() before exec() does not end a
    // later exec(), so without it the loop would wait forever.
    QEventLoop loop;
    bool finished = false;
    start([&] {
        finished = true;
        loop.quit();
    });
    if (!finished) loop.exec();
}

// Installs archives in order with the status lines of the installer window.
bool installAll(const std::vector<std::string>& archives, const fs::path& programFolder, std::ostream& out,
                std::ostream& err) {
    // The installer runs each archive's setup through platform::RunAndWait, one after another.
    const ArchiveInstaller installer(programFolder, &platform::RunAndWait);
    ArchiveInstaller::RunReport report;
    report.status = [&out](const std::string& line) { out << line << std::endl; };
    report.failed = [&err](const std::string& archive, const std::string& why) {
        err << "vantrix-update: " << archive << ": " << why << '\n';
    };
    // Every given archive counts as downloaded, so the count passed is simply the list's size.
    const ArchiveInstaller::RunResult result = installer.installAll(archives, static_cast<int>(archives.size()), report);
    // A run that installed nothing never says it finished without errors.
    if (result.installed == 0 && result.failed == 0) err << "vantrix-update: no archive could be found to install\n";
    // The closing line goes to out in both cases; a failed run also puts the install warning on
    // err.
    out << (result.ok() ? updater_texts::kFinishedWithout : updater_texts::kFinishedWith) << std::endl;
    if (!result.ok()) err << updater_texts::kInstallWarning << '\n';
    return result.ok();
}

bool closeVantrix(const fs::path& programFolder, const EnvironmentLookup& env, std::ostream& err) {
    // Without a command socket path the closer gets an empty one.
    const auto socket = platform::CommandSocketPath(env);
    // The command line may simply wait.
    const ProgramCloser closer(socket.value_or(std::string()),
                               [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); });
    const ProgramCloser::Outcome outcome = closer.close(programFolder.string());
    // Only StillRunning stops the caller; every other outcome lets the update go on.
    if (outcome == ProgramCloser::Outcome::StillRunning) {
        err << "vantrix-update: " << ProgramCloser::describe(outcome) << '\n';
        return false;
    }
    return true;
}

}  // namespace

// Either flag anywhere in the list counts. RunUpdateCommand, though, prints usage only when --help
// or -h comes first, so "--check --help" fails parsing with status 2.
bool IsUpdateCommand(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") return true;
        if (a == "--check" || a == "--download" || a == "--install" || a == "--install-archive") return true;
    }
    return false;
}

int RunUpdateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const EnvironmentLookup& env, const std::string& updaterProgram) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return 0;
    }
    const Options o = parse(args);
    if (!o.error.empty()) {
        err << "vantrix-update: " << o.error << '\n' << kUsage;
        return 2;
    }
    platform::LinuxPlatform system(env);
    // With --home the folder is that directory as given. Otherwise it is the registry's main
    // program folder, with the chosen folder as the fallback.
    const fs::path fallback =
        ChooseProgramFolder(GatherProgramFolderInputs(o.home ? std::optional<fs::path>(*o.home) : std::nullopt, env,
                                                            platform::InstallLayout::OfRunningProgram().executableFolder()))
            .folder;
    const fs::path programFolder = o.home ? fs::path(*o.home) : fs::path(MainProgramFolder(system.registry(), fallback));

    // Archive installs need no site, settings or session. A program that will not close and an
    // install with errors both give status 6.
    if (o.mode == Mode::InstallArchive) {
        if (!closeVantrix(programFolder, env, err)) return 6;
        return installAll(o.archives, programFolder, out, err) ? 0 : 6;
    }

    // The silent check also puts a new copy of the updater in place.
    if (o.silent && !updaterProgram.empty()) ReplaceWithNewCopy(updaterProgram);
    // --server overrides the WebSite setting from Options.ini, and --installed-version overrides
    // the version read from the registry.
    const Settings settings(programFolder / "Options.ini", programFolder.string() + "/");
    UpdateSessionContext ctx;
    ctx.programFolder = programFolder;
    ctx.site = o.server.value_or(settings.get(keys::WebSite));
    ctx.installedVersion = o.version.value_or(InstalledVersion(system.registry(), VX_VERSION));
    ctx.extraCaFile = o.caFile ? qs(*o.caFile) : QString();
    UpdateSession session(ctx);

    UpdateSession::CheckResult result = UpdateSession::CheckResult::Failed;
    QString message;
    runLoop([&](auto finished) {
        session.check(o.silent, [&, finished](UpdateSession::CheckResult r, const QString& m) {
            result = r;
            message = m;
            finished();
        });
    });
    // NoVersion gives 4. Failed, NoSite and NotSecure give 3. Any other result goes on to read the
    // answer.
    switch (result) {
        case UpdateSession::CheckResult::NoVersion:
            err << toStd(message) << '\n';
            return 4;
        case UpdateSession::CheckResult::Failed:
        case UpdateSession::CheckResult::NoSite:
        case UpdateSession::CheckResult::NotSecure:
            err << toStd(message) << '\n';
            return 3;
        default:
            break;
    }
    const UpdateAnswer& answer = session.answer();
    // Read: the answer's files in Updates/ have served.
    RemoveAnswerFiles(programFolder);
    if (o.mode == Mode::Check) {
        if (o.json) {
            json files = json::array();
            for (const UpdateFile& f : answer.files) {
                files.push_back({{"Date", f.date}, {"Descr", f.description}, {"Url", f.url}, {"FileName", f.fileName}});
            }
            const json j = {{"offered", answer.offered()},
                            {"PollID", answer.pollId},
                            {"files", files},
                            {"description", answer.description ? json(*answer.description) : json(nullptr)}};
            // Compact one-line JSON. Invalid UTF-8 in the site's texts is replaced rather than
            // throwing.
            out << j.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        } else {
            for (std::size_t i = 0; i < answer.files.size(); ++i) {
                const UpdateFile& f = answer.files[i];
                // Rows are numbered from 1, the same numbers --only takes.
                out << (i + 1) << '\t' << f.date << '\t' << f.description << '\t' << f.url << '\n';
            }
        }
        if (!answer.offered()) err << updater_texts::kNoUpdates << '\n';
        // In check mode an answer with nothing offered gives status 1.
        return answer.offered() ? 0 : 1;
    }
    if (!answer.offered()) {
        err << updater_texts::kNoUpdates << '\n';
        return 1;
    }

    // Vantrix goes first, so that nothing of it is in use while files change.
    if (!closeVantrix(programFolder, env, err)) return 5;
    std::vector<int> rows;
    for (std::size_t i = 0; i < answer.files.size(); ++i) {
        // Session rows are 0-based and --only is 1-based. With three files, --only 2 picks row 1;
        // numbers past the last file are ignored.
        if (!o.only || o.only->count(static_cast<int>(i) + 1) != 0) rows.push_back(static_cast<int>(i));
    }
    // Indexed by row, so the install order follows the answer's order, not the order in which
    // downloads finish.
    std::vector<std::string> saved(answer.files.size());
    bool failed = false;
    runLoop([&](auto finished) {
        session.download(
            rows, nullptr,
            [&](int row, const QString& path, const QString& error) {
                // An empty path is how the session reports a failed row. Other rows still
                // download, and the failure only decides the exit status.
                if (path.isEmpty()) {
                    failed = true;
                    err << "vantrix-update: " << (row + 1) << ": " << toStd(error) << '\n';
                    return;
                }
                saved[static_cast<std::size_t>(row)] = toStd(path);
                // std::endl flushes, so each saved file shows as soon as it arrives.
                out << (row + 1) << '\t' << toStd(path) << std::endl;
            },
            [finished](int, bool) { finished(); });
    });
    // --download stops here, leaving the files in place.
    if (o.mode == Mode::Install) {
        std::vector<std::string> archives;
        for (const std::string& s : saved) {
            if (!s.empty()) archives.push_back(s);
        }
        // Nothing arrived: there is nothing to install, and nothing is said to be.
        if (archives.empty()) return 5;
        if (!installAll(archives, programFolder, out, err)) return 6;
    }
    // One failed download gives 5 even when the rest installed without errors.
    return failed ? 5 : 0;
}

}  // namespace vx
