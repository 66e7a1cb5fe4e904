/*
 * Runs the library subcommands against the replay index kept in a program folder. The first
 * argument names the command, and the rest are parsed once against a table holding every option
 * any command knows. The command's own allowed options and arguments are then checked, and a
 * LibraryQuery or StatsRequest is filled, before anything on disk is touched. Only then is the
 * program folder checked, the index opened, and the command dispatched; each branch returns its
 * own status. A std::exception thrown while the library is in use becomes exit status 2.
 */
#include "cli/LibraryCommand.h"

#include <chrono>
#include <cmath>
#include <iostream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "cli/CliArguments.h"
#include "cli/FindCriteriaArguments.h"
#include "cli/StatsFormat.h"
#include "cli/SummaryFormat.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "databases/DatabaseTable.h"
#include "core/WorkControl.h"
#include "databases/PlayerDatabases.h"
#include "library/Duplicates.h"
#include "library/LibraryQuery.h"
#include "library/LibraryStats.h"
#include "library/QueryArguments.h"
#include "library/ReplayLibrary.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Printed to err after most wrong lines; the option names it lists are the same ones handed to
// CliArguments::parse below, so the two lists change together.
constexpr const char* kUsage =
    "usage: vantrix-cli library add|remove --home DIR FOLDER...\n"
    "       vantrix-cli library folders --home DIR [--json]\n"
    "       vantrix-cli library refresh --home DIR [--json]\n"
    "       vantrix-cli library find --home DIR --game CODE CRITERION... [--no-refresh] [--no-subfolders]\n"
    "                                [--json|--null]\n"
    "       vantrix-cli library stats --home DIR [--game CODE] [--player NAME | --uid UID] [--json]\n"
    "       vantrix-cli library dupes --home DIR [--json]\n"
    "criteria: those of find (--faction NAME [--restrict], --name PATTERN, --uid MASK, --rating N [--below],\n"
    "          --type TEXT) and --player PATTERN, --uid-any UID, --map PATTERN, --after YYYY-MM-DD,\n"
    "          --before YYYY-MM-DD, --min-length SECONDS, --max-length SECONDS, --players N,\n"
    "          --hide-single-human, and from the games' bodies --result won|lost|unknown (with --player or\n"
    "          --uid-any), --min-apm APM, --max-apm APM, --min-real-length SECONDS, --max-real-length SECONDS\n";

// Only the shape is checked here: ten characters with dashes at positions 4 and 7. Reading the
// digits is left to PlayedDay on a summary carrying that text as its date, and an empty result
// from either step means the day is rejected.
std::optional<int> dayArgument(const std::string& text) {
    ReplaySummary s;
    s.Date = text;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    return PlayedDay(s);
}

// Says what a refresh could not look at, as find says it.
void printRefreshTrouble(const RefreshCounts& counts, const std::string& prefix, std::ostream& err) {
    // Only the warnings are written here; the counts and the missing folders are left to the
    // caller.
    for (const std::string& w : counts.warnings) err << prefix << "warning: skipped " << w << '\n';
}

}  // namespace

// The checks run in a fixed order: command name, option table, each command's own arguments, the
// folders to add, the program folder, and last the opening of the index. Every failure before the
// try block returns 2 without the index being opened.
int RunLibraryCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    if (args.empty()) {
        err << kUsage;
        return 2;
    }
    // The command word is split off before parsing, so a parse error is reported with this word in
    // the prefix even when the word is not a known command.
    const std::string command = args.front();
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string prefix = "vantrix-cli library " + command + ": ";
    // Every command shares one table, so parsing never depends on the command. The first list
    // holds switches and the second holds options that take a value, as kUsage shows; the only
    // check below then turns away options that belong to other commands.
    const CliArguments a = CliArguments::parse(
        rest, {{"--json", "--null", "--no-refresh", "--no-subfolders", "--restrict", "--below", "--hide-single-human"},
               {"--home", "--game", "--faction", "--name", "--uid", "--rating", "--type", "--player", "--uid-any",
                "--map", "--after", "--before", "--min-length", "--max-length", "--result", "--min-apm", "--max-apm",
                "--min-real-length", "--max-real-length", "--players"}});
    if (!a.error().empty()) {
        err << prefix << a.error() << '\n' << kUsage;
        return 2;
    }
    // An unknown word is caught here, after parsing but before any option check, and gets its own
    // message without the subcommand prefix.
    static const char* const kCommands[] = {"add", "remove", "folders", "refresh", "find", "stats", "dupes"};
    if (std::find(std::begin(kCommands), std::end(kCommands), command) == std::end(kCommands)) {
        err << "vantrix-cli library: unknown command '" << command << "'\n" << kUsage;
        return 2;
    }
    // Each command takes only its own options.
    auto only = [&](std::initializer_list<const char*> allowed) {
        for (const char* option :
             {"--json", "--null", "--no-refresh", "--no-subfolders", "--restrict", "--below", "--hide-single-human",
              "--game", "--faction", "--name", "--uid", "--rating", "--type", "--player", "--uid-any", "--map",
              "--after", "--before", "--min-length", "--max-length", "--result", "--min-apm", "--max-apm",
              "--min-real-length", "--max-real-length", "--players"}) {
            // has covers switches and value covers options with a value, so one list can hold both
            // kinds.
            const bool given = a.has(option) || a.value(option).has_value();
            if (given && std::find_if(allowed.begin(), allowed.end(), [&](const char* o) {
                             return std::string_view(o) == option;
                         }) == allowed.end()) {
                err << prefix << option << " does not go with " << command << '\n' << kUsage;
                return false;
            }
        }
        return true;
    };

    const platform::MemoryRegistry registry;
    // The catalogue is needed during the checks below, to turn --game codes into game indexes.
    const GameCatalogue games = BuildGameCatalogue(registry);
    const fs::path home = CliProgramFolder(a.value("--home"), env);

    // The line is checked before the index is opened.
    LibraryQuery query;
    StatsRequest statsRequest;
    if (command == "add" || command == "remove") {
        // add and remove take no option besides --home and need at least one folder.
        if (!only({}) ) return 2;
        if (a.positional().empty()) {
            err << kUsage;
            return 2;
        }
    } else if (command == "folders" || command == "refresh" || command == "dupes") {
        // folders, refresh and dupes take only --json and no folder.
        if (!only({"--json"})) return 2;
        if (!a.positional().empty()) {
            err << kUsage;
            return 2;
        }
    } else if (command == "stats") {
        if (!only({"--json", "--game", "--player", "--uid"})) return 2;
        if (!a.positional().empty()) {
            err << kUsage;
            return 2;
        }
        // Only one player can be picked, either by name or by uid.
        if (a.value("--player") && a.value("--uid")) {
            err << prefix << "--player and --uid do not go together\n" << kUsage;
            return 2;
        }
        if (const auto code = a.value("--game")) {
            const int g = games.indexOfCode(*code);
            if (g < 0) {
                err << prefix << "unknown game '" << *code << "'\n";
                return 2;
            }
            statsRequest.games = {g};
        } else {
            // With no --game, statistics cover every game index from 0 to kGameCount - 1.
            for (int g = 0; g < kGameCount; ++g) statsRequest.games.push_back(g);
        }
        statsRequest.name = a.value("--player");
        statsRequest.uid = a.value("--uid");
    } else if (command == "find") {
        // find makes no only check: every option in the table is taken. --game may repeat, and a
        // code given twice adds its game once.
        const auto codes = a.values("--game");
        if (codes.empty()) {
            err << prefix << "--game is needed\n" << kUsage;
            return 2;
        }
        for (const std::string& code : codes) {
            const int g = games.indexOfCode(code);
            if (g < 0) {
                err << prefix << "unknown game '" << code << "'\n";
                return 2;
            }
            if (std::find(query.games.begin(), query.games.end(), g) == query.games.end()) query.games.push_back(g);
        }
        // Faction names belong to a single game, so --faction is turned down when more than one
        // distinct game is named.
        if (query.games.size() > 1 && !a.values("--faction").empty()) {
            err << prefix << "--faction needs a single --game\n";
            return 2;
        }
        // The find criteria are parsed against the first game named; with one --game this is the
        // only game. showUsage decides whether kUsage follows the error.
        const FindCriteriaArguments parsed =
            FindCriteriaArguments::Parse(a, games[query.games.front()], query.games.front());
        if (!parsed.error.empty()) {
            err << prefix << parsed.error << '\n';
            if (parsed.showUsage) err << kUsage;
            return 2;
        }
        query.find = parsed.criteria;
        query.players = a.values("--player");
        query.uids = a.values("--uid-any");
        query.maps = a.values("--map");
        // Each pair ties an option to the field it fills, so --after and --before share one check;
        // a bad day ends the command with 2.
        for (const auto& [option, target] : {std::pair{"--after", &query.after}, std::pair{"--before", &query.before}}) {
            if (const auto v = a.value(option)) {
                *target = dayArgument(*v);
                if (!*target) {
                    err << prefix << option << " takes a day as YYYY-MM-DD, not '" << *v << "'\n";
                    return 2;
                }
            }
        }
        // Lengths must be whole seconds of zero or more; for example, "--max-length 90" sets
        // maxLength to 90, while "-5" or "1.5" is rejected.
        for (const auto& [option, target] :
             {std::pair{"--min-length", &query.minLength}, std::pair{"--max-length", &query.maxLength}}) {
            if (const auto v = a.value(option)) {
                const auto n = numbers::parseInt(*v);
                if (!n || *n < 0) {
                    err << prefix << option << " takes seconds, not '" << *v << "'\n";
                    return 2;
                }
                *target = *n;
            }
        }
        // The real lengths take the same rule as the lengths above and fill their own fields.
        for (const auto& [option, target] : {std::pair{"--min-real-length", &query.minRealLength},
                                             std::pair{"--max-real-length", &query.maxRealLength}}) {
            if (const auto v = a.value(option)) {
                const auto n = numbers::parseInt(*v);
                if (!n || *n < 0) {
                    err << prefix << option << " takes seconds, not '" << *v << "'\n";
                    return 2;
                }
                *target = *n;
            }
        }
        // The word is checked before the player test, so a bad word is reported first even when no
        // player is given.
        if (const auto v = a.value("--result")) {
            if (*v == "won") {
                query.result = PlayerResult::Won;
            } else if (*v == "lost") {
                query.result = PlayerResult::Lost;
            } else if (*v == "unknown") {
                query.result = PlayerResult::Unknown;
            } else {
                err << prefix << "--result takes won, lost or unknown, not '" << *v << "'\n";
                return 2;
            }
            // A result belongs to a player, so --result is rejected unless --player or --uid-any
            // names someone.
            if (query.players.empty() && query.uids.empty()) {
                err << prefix << "--result needs --player or --uid-any: whose result?\n";
                return 2;
            }
        }
        // The limits are kept in tenths, as their field names say; an empty result from
        // ApmTenthsArgument means the text was rejected.
        for (const auto& [option, target] :
             {std::pair{"--min-apm", &query.minApmTenths}, std::pair{"--max-apm", &query.maxApmTenths}}) {
            if (const auto v = a.value(option)) {
                *target = ApmTenthsArgument(*v);
                if (!*target) {
                    err << prefix << option << " takes actions a minute with at most one decimal, not '" << *v
                        << "'\n";
                    return 2;
                }
            }
        }
        if (const auto v = a.value("--players")) {
            const auto n = numbers::parseInt(*v);
            // The count must lie from 1 to kSlotCount inclusive.
            if (!n || *n < 1 || *n > kSlotCount) {
                err << prefix << "--players takes 1 to " << kSlotCount << ", not '" << *v << "'\n";
                return 2;
            }
            query.playerCount = *n;
        }
        query.hideSingleHuman = a.has("--hide-single-human");
        query.subfolders = !a.has("--no-subfolders");
        // A query with no criterion by its own test is turned away.
        if (query.empty()) {
            err << "Select search method...\n";
            return 2;
        }
        // --null and --json pick different output forms, so only one of them may be given.
        if (a.has("--json") && a.has("--null")) {
            err << prefix << "--json and --null do not go together\n" << kUsage;
            return 2;
        }
        if (!a.positional().empty()) {
            err << kUsage;
            return 2;
        }
    }

    // A folder that is not there is not added.
    if (command == "add") {
        bool missing = false;
        for (const std::string& folder : a.positional()) {
            std::error_code ec;
            // The error_code overloads are used so a path that cannot be examined counts as
            // missing instead of throwing.
            if (fs::is_directory(folder, ec)) continue;
            if (fs::exists(folder, ec)) {
                err << prefix << folder << ": a file, not a folder: add the folder that holds the replays\n";
            } else {
                err << prefix << folder << ": the folder does not exist\n";
            }
            missing = true;
        }
        if (missing) return 2;
    }

    std::error_code ec;
    // The program folder must already exist; the index is only opened, never set up in a folder
    // that is not there.
    if (!fs::is_directory(home, ec)) {
        err << prefix << home.string() << ": the program folder does not exist\n";
        return 2;
    }
    // A notice may come with a library that did open, so it is printed before the error check.
    ReplayLibrary::Opened opened = ReplayLibrary::Open(home, games);
    if (!opened.notice.empty()) err << prefix << opened.notice << '\n';
    if (!opened.library) {
        err << prefix << opened.error << '\n';
        return 2;
    }
    ReplayLibrary& library = *opened.library;

    try {
        if (command == "add") {
            int status = 0;
            for (const std::string& folder : a.positional()) {
                std::string why;
                // A failure whose reason starts with "already" is not an error, so adding a folder
                // again leaves the status at 0. rfind from position 0 is a starts-with test.
                if (!library.addFolder(folder, &why) && why.rfind("already", 0) != 0) {
                    err << prefix << folder << ": not added: " << why << '\n';
                    status = 2;
                }
            }
            return status;
        }
        if (command == "remove") {
            int status = 0;
            for (const std::string& folder : a.positional()) {
                // A folder that is not in the library makes the status 2, but the remaining
                // folders are still removed.
                if (!library.removeFolder(folder)) {
                    err << prefix << folder << ": not a folder of the library\n";
                    status = 2;
                }
            }
            return status;
        }
        if (command == "folders") {
            // The JSON line carries the folder path and its file count; the plain line carries the
            // path only.
            for (const LibraryFolder& f : library.folders()) {
                if (a.has("--json")) {
                    nlohmann::json j = nlohmann::json::object();
                    j["Folder"] = f.path;
                    j["Files"] = f.files;
                    out << JsonLine(j) << '\n';
                } else {
                    out << f.path << '\n';
                }
            }
            return 0;
        }
        if (command == "refresh") {
            // The time covers both the refresh and the reading of bodies.
            const auto start = std::chrono::steady_clock::now();
            const RefreshCounts counts = library.refresh(NoWork());
            const ResultsKnown results = library.readBodies(NoWork());
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            printRefreshTrouble(counts, prefix, err);
            // Missing folders are reported, but refresh still returns 0.
            for (const std::string& m : counts.missing) err << prefix << m << ": the folder does not exist\n";
            if (a.has("--json")) {
                nlohmann::json j = nlohmann::json::object();
                j["Indexed"] = counts.indexed;
                j["ReRead"] = counts.reread;
                j["Removed"] = counts.removed;
                j["Unreadable"] = counts.unreadable;
                // Seconds are rounded to milliseconds: 1.23456 s becomes round(1234.56) / 1000 =
                // 1.235.
                j["Seconds"] = std::round(seconds * 1000.0) / 1000.0;
                j["ResultsKnown"] = results.known;
                j["Games"] = results.games;
                out << JsonLine(j) << '\n';
            } else {
                out << "indexed " << counts.indexed << ", re-read " << counts.reread << ", removed " << counts.removed
                    << ", unreadable " << counts.unreadable << "; results known for " << results.known << " of "
                    << results.games << " games\n";
            }
            return 0;
        }
        if (command == "find") {
            bool failed = false;
            // --no-refresh skips both the refresh and the reading of bodies; bodies are read only
            // when the query needs them.
            if (!a.has("--no-refresh")) {
                const RefreshCounts counts = library.refresh(NoWork());
                printRefreshTrouble(counts, prefix, err);
                if (query.needsBody()) library.readBodies(NoWork());
            }
            // A folder that is not there is said, as find says it.
            for (const LibraryFolder& f : library.folders()) {
                if (!fs::exists(f.path, ec)) {
                    err << prefix << f.path << ": the folder does not exist\n";
                    failed = true;
                } else if (!fs::is_directory(f.path, ec)) {
                    err << prefix << f.path << ": not a folder\n";
                    failed = true;
                }
            }
            const bool json = a.has("--json");
            const bool null = a.has("--null");
            std::size_t found = 0;
            for (const LibraryEntry& e : library.find(query)) {
                const std::string path = e.path();
                if (json) {
                    out << JsonLine(SummaryToJson(games, e.read, path)) << '\n';
                } else {
                    // With --null each path ends in a NUL character instead of a newline, for
                    // tools that read names separated by NUL.
                    out << path << (null ? '\0' : '\n');
                }
                ++found;
            }
            // Flushed so every path written is out before the status is returned.
            out.flush();
            // 2 takes precedence over the search result; otherwise 0 means at least one match and
            // 1 means none.
            if (failed) return 2;
            return found > 0 ? 0 : 1;
        }
        if (command == "stats" || command == "dupes") {
            // stats and dupes always refresh first; they have no --no-refresh.
            const RefreshCounts counts = library.refresh(NoWork());
            printRefreshTrouble(counts, prefix, err);
        }
        if (command == "stats") {
            library.readBodies(NoWork());
            // Statistics read the player databases: the settings file in the program folder names,
            // for each game, the database in use.
            Settings settings(home / files::kOptions, WithTrailingSeparator(home));
            PlayerDatabases store(games, settings, WithTrailingSeparator(home),
                                  [&](int g) { return settings.get(keys::databaseInUse(games[g].Code)); });
            store.loadAll();
            // Collects a (game, uid) pair from every row of the MapHacker and Special tables of
            // each requested game; a game with no such table adds nothing, and every uid is
            // upper-cased before it is handed on.
            ListedUids listed;
            for (const int game : statsRequest.games) {
                for (DbType type : {DbType::MapHacker, DbType::Special}) {
                    // The table is looked up through a const view of the store.
                    const DatabaseTable* t = std::as_const(store).table(game, type);
                    if (t == nullptr) continue;
                    for (std::size_t r = 0; r < t->rowCount(); ++r) listed.emplace_back(game, text::toUpper(t->row(r).uid));
                }
            }
            const LibraryStats stats = ComputeLibraryStats(library, games, statsRequest, listed);
            if (a.has("--json")) {
                // onePlayer chooses the one-player form in both the JSON and the text output.
                out << JsonLine(StatsToJson(stats, statsRequest.onePlayer())) << '\n';
            } else {
                PrintStats(stats, statsRequest.onePlayer(), out);
            }
            return 0;
        }
        if (command == "dupes") {
            for (const DuplicateGroup& g : FindDuplicates(library)) {
                if (a.has("--json")) {
                    nlohmann::json j = nlohmann::json::object();
                    j["Kind"] = DuplicateKindText(g.kind);
                    j["Files"] = g.files;
                    out << JsonLine(j) << '\n';
                } else {
                    // In text form each duplicate group is one line, with its files separated by
                    // tabs.
                    for (std::size_t i = 0; i < g.files.size(); ++i) out << (i == 0 ? "" : "\t") << g.files[i];
                    out << '\n';
                }
            }
            return 0;
        }
    } catch (const std::exception& e) {
        // Any std::exception raised after the index is open is reported with the prefix and gives
        // 2.
        err << prefix << e.what() << '\n';
        return 2;
    }
    // Not reached by the seven known commands, since each branch above returns.
    return 2;
}

}  // namespace vx
