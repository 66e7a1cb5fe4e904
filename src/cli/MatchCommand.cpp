/*
 * Reads the body of each named replay and prints what it proves, either as text blocks separated
 * by blank lines or as one JSON line per file. Each file gets a fresh ReplayContext, but its
 * RecPreference is carried over from the file before. A missing file or a folder is reported and
 * skipped and makes the status 2; otherwise a body that is not a replay, truncated or damaged
 * makes it 1.
 */
#include "cli/MatchCommand.h"

#include <filesystem>
#include <ostream>

#include "cli/CliArguments.h"
#include "cli/MatchFormat.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/match/ReadMatch.h"

namespace vx {

int RunMatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {}});
    if (!a.error().empty() || a.positional().empty()) {
        if (!a.error().empty())
            err << "vantrix-cli match: " << a.error() << '\n';
        err << "usage: vantrix-cli match [--json] FILE...\n";
        return 2;
    }
    const bool json = a.has("--json");
    const GameCatalogue games = BuildGameCatalogue(platform::MemoryRegistry());
    // Starts at 0 and carries over whatever the previous read left in its context.
    int recPreference = 0;
    bool anyMissing = false;
    bool anyFault = false;
    bool first = true;
    for (const std::string& file : a.positional()) {
        ReplayContext ctx(games);
        ctx.RecPreference = recPreference;
        const MatchRead read = ReadMatch(ctx, file);
        recPreference = ctx.RecPreference;
        std::error_code ec;
        if (read.file == ReadStatus::Missing) {
            err << "vantrix-cli match: " << file << ": no such file\n";
            anyMissing = true;
            continue;
        }
        // The folder test runs after the read, for a path that ReadMatch did not report as
        // missing.
        if (std::filesystem::is_directory(file, ec)) {
            err << "vantrix-cli match: " << file << ": is a folder, not a replay file\n";
            anyMissing = true;
            continue;
        }
        // An unreadable file is reported but still printed; only the body status below feeds the
        // exit status.
        if (read.file == ReadStatus::Unreadable)
            err << "vantrix-cli match: " << file << ": " << read.reason << '\n';
        const BodyStatus body = read.facts.Body;
        anyFault = anyFault || body == BodyStatus::NotAReplay || body == BodyStatus::Truncated ||
                   body == BodyStatus::Damaged;
        if (json) {
            out << MatchToJson(games, read.facts, file) << '\n';
        } else {
            if (!first)
                out << '\n';
            out << MatchToText(games, read.facts, file);
            first = false;
        }
    }
    // A missing file takes precedence over any fault, so the result is 2 even when a body was
    // damaged.
    if (anyMissing)
        return 2;
    return anyFault ? 1 : 0;
}

}  // namespace vx
