/*
 * Reads each replay file given and prints its summary, as text or as one JSON line per file, with
 * a catalogue built over an in-memory registry. Each file gets its own ReplayContext, and only the
 * recording preference is carried from one read to the next. Missing files and folders are
 * reported and skipped. Unreadable or invalid files are reported and still summarised. The exit
 * code tells whether anything was missing (2), invalid (1) or neither (0).
 */
#include "cli/InfoCommand.h"

#include <filesystem>
#include <ostream>

#include "cli/CliArguments.h"
#include "cli/SummaryFormat.h"
#include "core/Numbers.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"

namespace vx {

namespace {

bool isFolder(const std::string& file) {
    std::error_code ec;
    // Uses the error_code overload, so a path that cannot be inspected yields false instead of
    // throwing.
    return std::filesystem::is_directory(file, ec);
}

bool isRegularFile(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

}  // namespace

namespace {

// A reason as one line of the error stream.
std::string oneLine(std::string text) {
    // Newlines and carriage returns become spaces, so each error stays on one line of the error
    // stream.
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

}  // namespace

int RunInfoCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {"--options"}});
    if (!a.error().empty()) {
        err << "vantrix-cli info: " << (a.badArgument() == "--options" ? "--options needs a number" : a.error())
            << '\n';
        return 2;
    }
    const bool json = a.has("--json");
    // --options replaces this default set as a whole rather than adding to it, so a caller who
    // wants these bits must include them in N.
    unsigned options = kBuildGameType | kNoDatabaseUpdate;
    if (const auto value = a.value("--options")) {
        const auto n = numbers::parseInt(*value);
        // Negative and non-numeric values are refused before the cast to unsigned.
        if (!n || *n < 0) {
            err << "vantrix-cli info: --options needs a number, not '" << *value << "'\n";
            return 2;
        }
        options = static_cast<unsigned>(*n);
    }
    const std::vector<std::string>& files = a.positional();
    if (files.empty()) {
        err << "usage: vantrix-cli info [--json] [--options N] FILE...\n";
        return 2;
    }

    // The command line reads each file on its own: no registry, no databases.
    const platform::MemoryRegistry registry;
    const GameCatalogue games = BuildGameCatalogue(registry);
    int recPreference = 0;
    bool anyMissing = false;
    bool anyInvalid = false;
    for (const std::string& file : files) {
        ReplayContext ctx(games);
        // Each file starts from the preference the previous read left, and its own read's
        // preference is passed on to the next file.
        ctx.RecPreference = recPreference;
        const ReplayRead read = ReadReplay(ctx, file, options);
        recPreference = ctx.RecPreference;
        const ReadResult& result = read.result;
        if (result.status == ReadStatus::Missing) {
            err << "vantrix-cli info: " << file << ": no such file\n";
            anyMissing = true;
            continue;
        }
        // A folder is treated like a missing file: it is reported, no summary is printed, and it
        // leads to exit code 2.
        if (result.status == ReadStatus::NotAReplay && isFolder(file)) {
            err << "vantrix-cli info: " << file << ": is a folder, not a replay file\n";
            anyMissing = true;
            continue;
        }
        // An Unreadable result, or NotAReplay for something that is not a regular file, prints the
        // reason the file could not be read. Any other invalid read prints the reader's own
        // description instead.
        if (result.status == ReadStatus::Unreadable ||
            (result.status == ReadStatus::NotAReplay && !isRegularFile(file))) {
            // Not a verdict on replay bytes: say why the file was not read.
            err << "vantrix-cli info: " << file << ": " << oneLine(result.reason) << '\n';
        } else if (!read.valid()) {
            // The reader's reason, in one line.
            err << "vantrix-cli info: " << file << ": " << oneLine(result.describe()) << '\n';
        }
        // Invalid files still have their summary printed below; they only turn the exit code to 1.
        anyInvalid = anyInvalid || !read.valid();
        if (json) {
            out << JsonLine(SummaryToJson(games, read, file)) << '\n';
        } else {
            out << SummaryToText(games, read, file) << '\n';
        }
    }
    // A missing file or folder outweighs invalid ones, so any such file gives 2.
    if (anyMissing) return 2;
    return anyInvalid ? 1 : 0;
}

}  // namespace vx
