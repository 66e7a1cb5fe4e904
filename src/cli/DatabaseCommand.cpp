/*
 * Runs the "vantrix-cli db" subcommands against the player databases of one program folder. The
 * argument list is parsed once, and the program folder, its settings, --game and --type are
 * checked up front. Then a PlayerDatabases store is built that reports through standard error, and
 * the code branches on the command name. Commands that only read (lookup, dump) load the store
 * without locking. Commands that change it take the folder's writer lock first, then load, change
 * and save, and count as done only when saveAll succeeds. whois and share export never load the
 * store.
 */
#include "cli/DatabaseCommand.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/CliHome.h"
#include "cli/WebImportCommand.h"
#include "cli/SummaryFormat.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "databases/DatabaseImports.h"
#include "databases/DatabaseMaintenance.h"
#include "databases/DatabaseWriterLock.h"
#include "databases/Optimiser.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidDatabaseShare.h"
#include "databases/WhoisAddress.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/ReplaySummary.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Printed after most argument errors, always together with exit code 2.
constexpr const char* kUsage =
    "usage: vantrix-cli db add --home DIR --game CODE --type UID|MH|SPEC --uid U --name N [--desc D]\n"
    "       vantrix-cli db lookup --home DIR --game CODE [--max N] UID\n"
    "       vantrix-cli db import --home DIR --game CODE FILE\n"
    "       vantrix-cli db scan --home DIR FOLDER\n"
    "       vantrix-cli db optimise --home DIR\n"
    "       vantrix-cli db dump --home DIR --game CODE --type UID|MH|SPEC\n"
    "       vantrix-cli db webimport --home DIR --game ZH|CCG [--json] [--dry-run] FILE...\n"
    "       vantrix-cli db share export|import --home DIR [--game CODE] ZIP\n"
    "       vantrix-cli db whois --home DIR [--game CODE] VALUE\n";

// How long a writer waits for another command-line writer of the same
// program folder to finish before it gives up.
constexpr int kWriterWaitMs = 30000;

// Errors and warnings of the databases go to standard error.
class StderrUi final : public DatabaseUiHook {
public:
    explicit StderrUi(std::ostream& err) : m_err(err) {}
    // Every message gets a one-word prefix and its own line, so that output from several commands
    // can be told apart in a log.
    void error(const std::string& text) override { m_err << "error: " << text << '\n'; }
    void warning(const std::string& text) override { m_err << "warning: " << text << '\n'; }
    // Left empty, so a beep request writes nothing.
    void beep() override {}

private:
    // Held by reference, so the stream must outlive this hook. Here both live within one call of
    // RunDatabaseCommand.
    std::ostream& m_err;
};

// Compares exactly against DbTypeName of each entry in kDbTypes, so the spelling and case must
// match; an unmatched name yields nullopt and the caller exits with 2.
std::optional<DbType> typeFrom(const std::string& name) {
    for (DbType t : kDbTypes) {
        if (name == DbTypeName(t)) return t;
    }
    return std::nullopt;
}

}  // namespace

int RunDatabaseCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const std::function<std::optional<std::string>(const std::string&)>& env) {
    // With no subcommand at all there is nothing to dispatch.
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    // Accepts the "optimize" spelling as the same command; the final unknown-command message still
    // echoes args[0] as typed.
    const std::string command = args[0] == "optimize" ? std::string("optimise") : args[0];
    // The first list holds the switches that take no value, the second the options that take one;
    // everything after the subcommand is parsed this way.
    const CliArguments a = CliArguments::parse(
        std::vector<std::string>(args.begin() + 1, args.end()),
        {{"--json", "--dry-run"}, {"--home", "--game", "--type", "--uid", "--name", "--desc", "--max"}});
    if (!a.error().empty()) {
        err << "vantrix-cli db: unknown or incomplete option '" << a.badArgument() << "'\n" << kUsage;
        return 2;
    }
    // Returns an empty optional when the option was not given.
    auto opt = [&](const char* key) { return a.value(key); };

    const fs::path home = CliProgramFolder(opt("--home"), env);
    Settings settings(home / files::kOptions, WithTrailingSeparator(home));

    const platform::MemoryRegistry registry;
    const GameCatalogue games = BuildGameCatalogue(registry);
    // -1 stands for "no --game"; commands that need a game check it through needGame, and others
    // treat it as "no game chosen".
    int game = -1;
    if (auto code = opt("--game")) {
        // A negative index means the catalogue knows no such code, and the command stops with 2
        // before touching any file.
        game = games.indexOfCode(*code);
        if (game < 0) {
            err << "vantrix-cli db: unknown game '" << *code << "'\n";
            return 2;
        }
    }
    std::optional<DbType> type;
    if (auto t = opt("--type")) {
        type = typeFrom(*t);
        if (!type) {
            err << "vantrix-cli db: the type is UID, MH or SPEC, not '" << *t << "'\n";
            return 2;
        }
    }
    auto needGame = [&]() {
        if (game < 0) {
            err << "vantrix-cli db " << command << ": --game CODE is needed\n";
            return false;
        }
        return true;
    };

    // For game g, the store asks whether its databases are in use by reading the databaseInUse
    // setting keyed by that game's code.
    PlayerDatabases store(games, settings, WithTrailingSeparator(home), [&](int g) {
        return settings.get(keys::databaseInUse(games[g].Code));
    });
    StderrUi ui(err);
    // The store keeps this pointer; ui lives until the function returns.
    store.setUi(&ui);
    ReplayContext replay(games);
    // Scan reads replays through this context, so it needs the same store in order to add what it
    // finds.
    replay.databases = &store;

    // Writers take the program folder's database lock before they load, so
    // that what they save is based on what the last writer saved.
    std::unique_ptr<platform::FileLock> writing;
    // On success the lock stays in writing until the function returns, which is after saveAll. A
    // second command-line writer therefore waits up to kWriterWaitMs, and then fails with exit
    // code 1 and the lock's message.
    auto lockForWriting = [&]() {
        DatabaseWriterLock::Outcome taken =
            DatabaseWriterLock::take(home, DatabaseWriterLock::Writer::CommandLine, kWriterWaitMs);
        if (!taken.lock) {
            err << "vantrix-cli db " << command << ": " << taken.message << '\n';
            return false;
        }
        writing = std::move(taken.lock);
        return true;
    };
    // What was added counts only once it is on disk.
    auto saved = [&]() {
        // A failed save reports the failure and makes the caller return 1 without printing any
        // count.
        if (store.saveAll()) return true;
        err << "vantrix-cli db " << command << ": the databases could not be saved; nothing was changed\n";
        return false;
    };

    if (command == "whois") {
        if (a.positional().size() != 1) {
            err << kUsage;
            return 2;
        }
        const std::string& value = a.positional()[0];
        WhoisTarget target;
        // Without --game the value is taken as a custom address; when none can be made of it, or
        // it is empty, the command fails with 1.
        if (game < 0) {
            const std::optional<std::string> address = CustomWhoisAddress(value);
            if (!address || address->empty()) {
                err << "Invalid UID!!! Try again ?\n";
                return 1;
            }
            target = WhoisServiceUrl(settings.get(keys::WebWhois), *address);
        } else {
            // With a game, the URL is built from the identity, the game's own profile setting and
            // the general whois setting.
            target = WhoisForIdentity(games[game], value, settings.get(keys::webProfile(games[game].Code)),
                                      settings.get(keys::WebWhois));
        }
        if (!target.error.empty()) {
            err << target.error << '\n';
            return 1;
        }
        out << target.url << '\n';
        return 0;
    }
    if (command == "share") {
        if (a.positional().size() != 2 || (a.positional()[0] != "export" && a.positional()[0] != "import")) {
            err << kUsage;
            return 2;
        }
        // Without --game, the game the auto-save engine is set to.
        if (game < 0) game = std::clamp(settings.get(keys::CurGame), 0, kGameCount - 1);
        // A missing Uid table means the game has no player databases to share.
        if (store.table(game, DbType::Uid) == nullptr) {
            err << "vantrix-cli db: " << games[game].Code << " keeps no player databases\n";
            return 2;
        }
        const fs::path zip = a.positional()[1];
        if (a.positional()[0] == "export") {
            // Export works on the files in the program folder and takes neither the lock nor a
            // load.
            const ShareResult r = ExportUidDatabase(home, games[game].Code, zip);
            (r.ok ? out : err) << r.message << '\n';
            return r.ok ? 0 : 1;
        }
        std::error_code ec;
        // Checked before locking so that a wrong path costs no wait for the lock.
        if (!fs::is_regular_file(zip, ec)) {
            err << "vantrix-cli db share: " << zip.string() << ": no such file\n";
            return 2;
        }
        if (!lockForWriting()) return 1;
        store.loadAll();
        const ShareResult r = ImportSharedUidDatabase(store, game, zip);
        if (!r.ok) {
            err << r.message << '\n';
            return 1;
        }
        if (!saved()) return 1;
        // Prints the number of entries the import added.
        out << r.added << '\n';
        return 0;
    }
    if (command == "webimport") {
        // Only the two games whose lists the community publishes.
        if (game != kZH && game != kCCG) {
            err << "vantrix-cli db webimport: --game ZH or CCG is needed\n" << kUsage;
            return 2;
        }
        if (a.positional().empty()) {
            err << kUsage;
            return 2;
        }
        // Every file is checked before anything is imported, so one missing file stops the whole
        // run with 2.
        for (const std::string& f : a.positional()) {
            std::error_code ec;
            if (!fs::is_regular_file(f, ec)) {
                err << "vantrix-cli db webimport: " << f << ": no such file\n";
                return 2;
            }
        }
        // A dry run takes no lock; RunWebImport receives the --dry-run flag itself.
        if (!a.has("--dry-run") && !lockForWriting()) return 1;
        return RunWebImport(store, game, a.positional(), a.has("--json"), a.has("--dry-run"), out, err);
    }
    if (command == "add") {
        // add needs all four of --game, --type, --uid and --name; --desc defaults to an empty
        // description.
        if (!needGame() || !type || !opt("--uid") || !opt("--name")) {
            err << kUsage;
            return 2;
        }
        if (store.table(game, *type) == nullptr) {
            err << "vantrix-cli db: " << games[game].Code << " keeps no player databases\n";
            return 2;
        }
        if (!lockForWriting()) return 1;
        store.loadAll();
        // Names and identities are held in a player slot's fields.
        std::string name, uid;
        assignLimited(name, *opt("--name"), limits::kName);
        assignLimited(uid, *opt("--uid"), limits::kUid);
        // The entry's colour follows from its type; the returned count is what gets printed.
        const int added = store.addPlayer(name, uid, game, *type, DbTypeColour(*type),
                                          opt("--desc").value_or(""));
        if (!saved()) return 1;
        out << added << '\n';
        return 0;
    }
    if (command == "lookup") {
        if (!needGame() || a.positional().size() != 1) {
            err << kUsage;
            return 2;
        }
        // The limit comes from the MaxStaticUid setting unless --max overrides it; any value
        // parseInt accepts is used as it stands.
        int max = settings.get(keys::MaxStaticUid);
        if (auto m = opt("--max")) {
            const auto n = numbers::parseInt(*m);
            if (!n) {
                err << "vantrix-cli db lookup: --max needs a number\n";
                return 2;
            }
            max = *n;
        }
        // Lookup only reads, so it loads without taking the writer lock.
        store.loadAll();
        const auto result = store.lookup(a.positional()[0], game, max);
        // One key per database type, e.g. {"UID": ..., "MH": ..., "SPEC": ...}, each holding the
        // display text of that type's result, found by DbTypeIndex.
        nlohmann::json j = nlohmann::json::object();
        for (DbType t : kDbTypes) {
            j[std::string(DbTypeName(t))] = result[static_cast<std::size_t>(DbTypeIndex(t))].displayText();
        }
        out << JsonLine(j) << '\n';
        return 0;
    }
    if (command == "import") {
        if (!needGame() || a.positional().size() != 1) {
            err << kUsage;
            return 2;
        }
        const fs::path file = a.positional()[0];
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            err << "vantrix-cli db import: " << file.string() << ": no such file\n";
            return 2;
        }
        if (store.table(game, DbType::Uid) == nullptr) {
            err << "vantrix-cli db: " << games[game].Code << " keeps no player databases\n";
            return 2;
        }
        if (!lockForWriting()) return 1;
        store.loadAll();
        // Uppercased so that ".xml", ".Xml" and ".XML" all take the same branch.
        const std::string ext = text::toUpper(file.extension().string());
        int added = 0;
        if (ext == ".XML") {
            // The source label is the file name in parentheses, e.g. "(list.xml)".
            added = ImportDatabaseXml(store, file, game, "(" + file.filename().string() + ")");
            if (added < 0) {
                // A negative count is a failure; when the game's databases are not checked as in
                // use, the cause is named here.
                if (!store.checked(game)) err << "error: " << games[game].Code << " databases are not in use\n";
                return 1;
            }
        } else if (ext == ".TXT") {
            std::string error;
            added = ImportMapHackerText(store, file, game, &error);
            // A non-empty error string fails the command with 1; this code does not print the
            // error text.
            if (!error.empty()) return 1;
        } else {
            err << "vantrix-cli db import: the file must be .xml or .txt\n";
            return 2;
        }
        if (!saved()) return 1;
        out << added << '\n';
        return 0;
    }
    if (command == "scan") {
        if (a.positional().size() != 1) {
            err << kUsage;
            return 2;
        }
        std::error_code ec;
        if (!fs::is_directory(a.positional()[0], ec)) {
            err << "vantrix-cli db scan: " << a.positional()[0] << ": no such folder\n";
            return 2;
        }
        if (!lockForWriting()) return 1;
        store.loadAll();
        // The count printed is the number of files processed, not the number of entries added.
        const int files = ScanReplayFolder(store, replay, a.positional()[0]);
        if (!saved()) return 1;
        out << "Done (processed " << files << " files)\n";
        return 0;
    }
    if (command == "optimise") {
        if (!lockForWriting()) return 1;
        store.loadAll();
        // Runs on the freshly loaded store, and the number of aliases removed is printed only
        // after the save succeeds.
        const int removed = OptimiseDatabases(store);
        if (!saved()) return 1;
        out << "Removed " << removed << " aliases\n";
        return 0;
    }
    if (command == "dump") {
        if (!needGame() || !type) {
            err << kUsage;
            return 2;
        }
        const DatabaseTable* t = store.table(game, *type);
        if (t == nullptr) {
            err << "vantrix-cli db: " << games[game].Code << " keeps no player databases\n";
            return 2;
        }
        // The rows are read after loadAll, through the table pointer taken before it.
        store.loadAll();
        for (const DbRow& r : t->rows()) {
            out << r.uid << '\t' << r.name;
            // The description column is written only for tables with more than two columns, so
            // each line has either two or three tab-separated fields.
            if (t->columnCount() > 2) out << '\t' << r.desc;
            out << '\n';
        }
        return 0;
    }
    // Reached by any name none of the branches above accepts.
    err << "vantrix-cli db: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
}

}  // namespace vx
