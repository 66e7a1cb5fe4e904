#include "cli/FindCommand.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <ostream>

#include "cli/CliArguments.h"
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

constexpr std::size_t kGameTypeChars = 16;

struct Output {
    std::ostream& out;
    const GameCatalogue& games;
    bool json = false;
    bool null = false;

    void print(const std::string& shown, const ReplayRead& read) const {
        if (json) {
            out << JsonLine(SummaryToJson(games, read, shown)) << '\n';
        } else {
            out << shown << (null ? '\0' : '\n');
        }
    }
};

// The folder as given without its trailing separators ("" for "/").
std::string withoutTrailingSlash(std::string folder) {
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    return folder;
}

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
    SearchCriteria criteria;
    criteria.game = games.indexOfCode(*code);
    if (criteria.game < 0) {
        err << "vantrix-cli find: unknown game '" << *code << "'\n";
        return 2;
    }
    const GameClass& game = games[criteria.game];

    const auto factions = a.values("--faction");
    if (!factions.empty()) {
        SearchCriteria::Factions f;
        const std::vector<std::string> known = SearchableFactions(game);
        for (const std::string& name : factions) {
            auto it = std::find_if(known.begin(), known.end(), [&](const std::string& k) { return text::iequals(k, name); });
            if (it == known.end()) {
                err << "vantrix-cli find: " << game.Code << " has no faction '" << name << "'\n";
                return 2;
            }
            f.checked.insert(*it);
        }
        f.restrict = a.has("--restrict");
        criteria.factions = f;
    } else if (a.has("--restrict")) {
        err << "vantrix-cli find: --restrict goes with --faction\n" << kUsage;
        return 2;
    }
    criteria.namePattern = a.value("--name");
    criteria.uidMask = a.value("--uid");
    if (const auto type = a.value("--type")) {
        if (text::charCount(*type) > kGameTypeChars) {
            err << "vantrix-cli find: a game type has at most 16 characters\n";
            return 2;
        }
        criteria.gameType = *type;
    }
    if (const auto rating = a.value("--rating")) {
        const auto n = numbers::parseInt(*rating);
        if (!n || *n < 0 || *n > 10) {
            err << "vantrix-cli find: --rating takes 0 to 10, not '" << *rating << "'\n";
            return 2;
        }
        criteria.rating = SearchCriteria::Rating{*n, a.has("--below")};
    } else if (a.has("--below")) {
        err << "vantrix-cli find: --below goes with --rating\n" << kUsage;
        return 2;
    }
    if (criteria.empty()) {
        err << "Select search method...\n";
        return 2;
    }
    if (a.has("--json") && a.has("--null")) {
        err << "vantrix-cli find: --json and --null do not go together\n" << kUsage;
        return 2;
    }
    const auto list = a.value("--results");
    if (list ? !a.positional().empty() : a.positional().empty()) {
        err << kUsage;
        return 2;
    }

    SearchRunner runner(games, criteria);
    runner.setReadsRating(a.has("--json"));
    const Output output{out, games, a.has("--json"), a.has("--null")};
    std::size_t found = 0;
    bool failed = false;

    if (list) {
        std::vector<std::string> given;
        if (!readList(*list, given, err)) return 2;
        std::vector<fs::path> files(given.begin(), given.end());
        found += runner.run(files, {}, [&](const SearchMatch& m) { output.print(given[m.index], m.read); }).found;
    } else {
        for (const std::string& folderArg : a.positional()) {
            const std::string shown = withoutTrailingSlash(folderArg);
            const fs::path root = shown.empty() ? fs::path("/") : fs::path(shown);
            std::error_code ec;
            if (!fs::exists(root, ec)) {
                err << "vantrix-cli find: " << folderArg << ": the folder does not exist\n";
                failed = true;
                continue;
            }
            if (!fs::is_directory(root, ec)) {
                err << "vantrix-cli find: " << folderArg << ": not a folder\n";
                failed = true;
                continue;
            }
            const FolderWalkResult walk = WalkReplayFolder(root, game.Extension, !a.has("--no-subfolders"));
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
                                  const std::string below = m.file.lexically_relative(root).generic_string();
                                  output.print(shown + "/" + below, m.read);
                              })
                         .found;
        }
    }
    out.flush();
    if (failed) return 2;
    return found > 0 ? 0 : 1;
}

}  // namespace vx
