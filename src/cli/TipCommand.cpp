/*
 * Prints the file manager's tip for each replay, read afresh for every file. Plain mode prints
 * only valid tips, separated by blank lines. JSON mode writes one line for every file that exists,
 * and adds the winners and per-slot APM read from the replay body. Missing files are reported and
 * skipped; they set status 2, which outranks the 1 given for invalid files.
 */
#include "cli/TipCommand.h"

#include <ostream>

#include "cli/CliArguments.h"
#include "cli/SummaryFormat.h"
#include "infotip/InfoTip.h"
#include "platform/MemoryRegistry.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/match/ReadMatch.h"

namespace vx {

int RunTipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CliArguments a = CliArguments::parse(args, {{"--json"}, {}});
    if (!a.error().empty() || a.positional().empty()) {
        if (!a.error().empty()) err << "vantrix-cli tip: " << a.error() << '\n';
        err << "usage: vantrix-cli tip [--json] FILE...\n";
        return 2;
    }
    const bool json = a.has("--json");
    // The catalogue is built once, from a MemoryRegistry, and shared by every file.
    const GameCatalogue games = BuildGameCatalogue(platform::MemoryRegistry());
    bool anyMissing = false;
    bool anyInvalid = false;
    bool first = true;
    for (const std::string& file : a.positional()) {
        // Each tip from a fresh read, as the file manager asks for it.
        ReplayContext ctx(games);
        const ReplayRead read = ReadReplay(ctx, file, kBuildGameType);
        if (read.result.status == ReadStatus::Missing) {
            err << "vantrix-cli tip: " << file << ": no such file\n";
            anyMissing = true;
            continue;
        }
        // An unreadable file is reported and still processed as invalid, so JSON mode writes its
        // line with null Tip and PostPage.
        if (read.result.status == ReadStatus::Unreadable) {
            err << "vantrix-cli tip: " << file << ": " << read.result.reason << '\n';
        }
        anyInvalid = anyInvalid || !read.valid();
        const std::string tip = read.valid() ? InfoTipText(read, games) : std::string();
        if (json) {
            nlohmann::json j = nlohmann::json::object();
            j["File"] = file;
            j["Valid"] = read.valid();
            j["Tip"] = read.valid() ? nlohmann::json(tip) : nlohmann::json();
            j["PostPage"] = read.valid() ? nlohmann::json(PostPagePath(read.summary.Game)) : nlohmann::json();
            // What the body proves beside the tip: the winners' slots and each slot's APM.
            const MatchFacts facts = read.valid() ? ReadMatchFile(file, read.summary) : MatchFacts{};
            j["Winners"] = facts.Winners;
            nlohmann::json apm = nlohmann::json::array();
            // One entry per slot, null unless actions are known, the body is present and the
            // player's slot is in range.
            for (int slot = 0; slot < kSlotCount; ++slot) apm.push_back(nullptr);
            for (const MatchPlayer& p : facts.Players) {
                if (facts.ActionsKnown && facts.hasBody() && p.Slot >= 0 && p.Slot < kSlotCount) {
                    // The one-decimal text is parsed back into a JSON number, so "45.3" becomes
                    // 45.3.
                    apm[static_cast<std::size_t>(p.Slot)] = nlohmann::json::parse(TenthsText(ApmTenths(facts, p)));
                }
            }
            j["Apm"] = std::move(apm);
            out << JsonLine(j) << '\n';
        } else if (read.valid()) {
            if (!first) out << '\n';
            out << TipWithLineFeeds(tip) << '\n';
            first = false;
        }
    }
    if (anyMissing) return 2;
    return anyInvalid ? 1 : 0;
}

}  // namespace vx
