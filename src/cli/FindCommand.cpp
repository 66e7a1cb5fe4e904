/*
 * Runs the command-line replay search. It parses the switches, resolves --game to a catalogue
 * entry, and turns the criteria options into a SearchCriteria through FindCriteriaArguments. A
 * SearchRunner then checks either the files named in a --results list or the replay files found by
 * walking each folder given. Each match is printed through Output as a path, a NUL-ended path or a
 * JSON summary. The exit code combines whether anything matched with whether any folder failed.
 */
#include "cli/FindCommand.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <ostream>

#include "cli/CliArguments.h"
#include "cli/FindCriteriaArguments.h"
#include "cli/SummaryFormat.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "search/FolderWalk.h"
#include "search/SearchRunner.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: vantrix-cli find --game CODE CRITERION... [--no-subfolders] [--json|--null] FOLDER...\n"
    "       vantrix-cli find --game CODE CRITERION... [--json|--null] --results LIST\n"
    "criteria: --faction NAME [--faction NAME...] [--restrict], --name PATTERN, --uid MASK,\n"
    "          --rating N [--below], --type TEXT\n";


// Chooses the output form of a match; main rejects --json together with --null, so at most one of
// them is set.
struct Output {
    std::ostream& out;
    const GameCatalogue& games;
    bool json = false;
    bool null = false;

    void print(const std::string& shown, const ReplayRead& read) const {
        if (json) {
            out << JsonLine(SummaryToJson(games, read, shown)) << '\n';
        } else {
            // With --null each path ends in '\0' instead of a newline, so paths that contain
            // newlines stay separable.
            out << shown << (null ? '\0' : '\n');
        }
    }
};

// The folder as given without its trailing separators ("" for "/").
std::string withoutTrailingSlash(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // E.g. "replays///" gives "replays" and "/" gives "", which the caller maps back to the root
    // folder.
    return folder;
}

// Reads one path per line from the list file, or from standard input when the list is "-". Returns
// false, after reporting, only when a named file cannot be opened.
bool readList(const std::string& list, std::vector<std::string>& paths, std::ostream& err) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (list != "-") {
        std::error_code ec;
        if (!fs::is_regular_file(list, ec)) {
            err << "vantrix-cli find: " << list << ": cannot read the list\n";
            return false;
        }
        file.open(list, std::ios::binary);
        if (!file) {
            err << "vantrix-cli find: " << list << ": cannot read the list\n";
            return false;
        }
        in = &file;
    }
    std::string line;
    while (std::getline(*in, line)) {
        // Drops a carriage return left by CRLF line endings, and skips blank lines, so
        // "a.rep\r\n\r\n" gives one path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) paths.push_back(line);
    }
    return true;
}

}  // namespace

int RunFindCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliArguments a = CliArguments::parse(
        args, {{"--restrict", "--below", "--no-subfolders", "--json", "--null"},
               {"--game", "--faction", "--name", "--uid", "--rating", "--type", "--results"}});
    if (!a.error().empty()) {
        err << "vantrix-cli find: " << a.error() << '\n' << kUsage;
        return 2;
    }
    const platform::MemoryRegistry registry;
    const GameCatalogue games = BuildGameCatalogue(registry);
    const auto code = a.value("--game");
    if (!code) {
        err << "vantrix-cli find: --game is needed\n" << kUsage;
        return 2;
    }
    const int gameIndex = games.indexOfCode(*code);
    if (gameIndex < 0) {
        err << "vantrix-cli find: unknown game '" << *code << "'\n";
        return 2;
    }
    const GameClass& game = games[gameIndex];
    const FindCriteriaArguments parsed = FindCriteriaArguments::Parse(a, game, gameIndex);
    if (!parsed.error.empty()) {
        err << "vantrix-cli find: " << parsed.error << '\n';
        if (parsed.showUsage) err << kUsage;
        return 2;
    }
    const SearchCriteria& criteria = parsed.criteria;
    // Parsing may succeed with no criterion set, and a search with none is refused.
    if (criteria.empty()) {
        err << "Select search method...\n";
        return 2;
    }
    if (a.has("--json") && a.has("--null")) {
        err << "vantrix-cli find: --json and --null do not go together\n" << kUsage;
        return 2;
    }
    const auto list = a.value("--results");
    // Exactly one source is allowed: a --results list with no folders, or one or more folders
    // without --results.
    if (list ? !a.positional().empty() : a.positional().empty()) {
        err << kUsage;
        return 2;
    }

    SearchRunner runner(games, criteria);
    // The rating is read only when the JSON summary, which can show it, is printed.
    runner.setReadsRating(a.has("--json"));
    const Output output{out, games, a.has("--json"), a.has("--null")};
    std::size_t found = 0;
    bool failed = false;

    if (list) {
        std::vector<std::string> given;
        if (!readList(*list, given, err)) return 2;
        std::vector<fs::path> files(given.begin(), given.end());
        // m.index points back into the list, so each match is printed exactly as the list spelt
        // it.
        found += runner.run(files, {}, [&](const SearchMatch& m) { output.print(given[m.index], m.read); }).found;
    } else {
        for (const std::string& folderArg : a.positional()) {
            const std::string shown = withoutTrailingSlash(folderArg);
            // An argument of "/" reduces to "", which is searched as the root.
            const fs::path root = shown.empty() ? fs::path("/") : fs::path(shown);
            std::error_code ec;
            if (!fs::exists(root, ec)) {
                err << "vantrix-cli find: " << folderArg << ": the folder does not exist\n";
                failed = true;
                // A bad folder is reported and skipped, so the remaining folders are still
                // searched.
                continue;
            }
            if (!fs::is_directory(root, ec)) {
                err << "vantrix-cli find: " << folderArg << ": not a folder\n";
                failed = true;
                continue;
            }
            // Collects only the extensions this game's replays use, and descends into subfolders
            // unless --no-subfolders is given.
            const FolderWalkResult walk = WalkReplayFolder(root, ReplayExtensionsOf(game), !a.has("--no-subfolders"));
            if (!walk.error.empty()) {
                err << "vantrix-cli find: " << folderArg << ": " << walk.error << '\n';
                failed = true;
                continue;
            }
            for (const std::string& warning : walk.warnings) {
                err << "vantrix-cli find: warning: skipped " << warning << '\n';
            }
            found += runner
                         .run(walk.files, {},
                              [&](const SearchMatch& m) {
                                  // Printed as the folder as given plus the path below it, e.g.
                                  // "rep/" and the file rep/a/x.rep give "rep/a/x.rep", and the
                                  // root gives "/a/x.rep".
                                  const std::string below = m.file.lexically_relative(root).generic_string();
                                  output.print(shown + "/" + below, m.read);
                              })
                         .found;
        }
    }
    // Flushed before the exit code is decided, so every match already found is written out.
    out.flush();
    // Any folder error gives 2, even when other folders produced matches.
    if (failed) return 2;
    return found > 0 ? 0 : 1;
}

}  // namespace vx
