#include "replays/ForgedAllianceReader.h"

#include <algorithm>
#include <cmath>

#include "core/Text.h"
#include "replays/ForgedAllianceHeader.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayRead.h"

namespace vx {

namespace {

// The header is read from the start of the file in growing steps: most
// headers fit the first; none may make the read larger than the last.
constexpr std::size_t kReadSteps[] = {64u << 10, 1u << 20, 16u << 20};

// Text as stored (UTF-8), with anything that is not UTF-8 made visible.
std::string cleanText(std::string_view bytes) {
    return text::fromUtf32(text::toUtf32(bytes));
}

// The header's Team number as the match facts count teams: 1 is no team.
std::int8_t teamOf(const ForgedAllianceArmy& army) {
    if (!army.Team || !(*army.Team >= 2.0f) || !(*army.Team < 100.0f)) return -1;
    return static_cast<std::int8_t>(std::floor(*army.Team) - 2.0f);
}

// Faction 1 to 4 as the game's faction ids from 0 (4, Seraphim, has no name here).
std::int8_t factionOf(const ForgedAllianceArmy& army) {
    if (!army.Faction || !(*army.Faction >= 1.0f) || !(*army.Faction <= 4.0f)) return -1;
    return static_cast<std::int8_t>(std::floor(*army.Faction) - 1.0f);
}

// PlayerColor 1 and up as the catalogue's colours; the last one is "Unknown".
std::int8_t colourOf(const ForgedAllianceArmy& army, std::size_t colours) {
    const auto unknown = static_cast<std::int8_t>(colours == 0 ? 0 : colours - 1);
    if (!army.PlayerColor || !(*army.PlayerColor >= 1.0f)) return unknown;
    const double index = std::floor(static_cast<double>(*army.PlayerColor)) - 1.0;
    return index < static_cast<double>(unknown) ? static_cast<std::int8_t>(index) : unknown;
}

}  // namespace

ReadResult ReadForgedAllianceReplay(const ReplayContext& ctx, ReplayInput& input, unsigned /*options*/,
                                    ReplayRead& out) {
    ReplaySummary& rec = out.summary;
    const auto size = input.source.size();
    if (!size) return ReadResult::Unreadable("cannot tell the file's size");
    std::string bytes;
    ForgedAllianceHeader header;
    for (const std::size_t step : kReadSteps) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(*size, step));
        const std::size_t had = bytes.size();
        bytes.resize(want);
        std::size_t got = had;
        while (got < want) {
            const auto n = input.source.readAt(got, bytes.data() + got, want - got);
            if (!n) return ReadResult::Unreadable("read error");
            if (*n == 0) break;
            got += *n;
        }
        bytes.resize(got);
        if (bytes.compare(0, kForgedAllianceMagic.size(), kForgedAllianceMagic) != 0) {
            return ReadResult::NotAReplay("no Forged Alliance header", 0);
        }
        header = ReadForgedAllianceHeader(bytes);
        // A header cut off by the step is read again with more of the file.
        if (header.status != ForgedAllianceHeader::Status::Truncated || got >= *size) break;
    }
    if (header.status == ForgedAllianceHeader::Status::Damaged) {
        return ReadResult::NotAReplay("a damaged Forged Alliance header", header.errorAt);
    }
    if (header.status == ForgedAllianceHeader::Status::Truncated) {
        return ReadResult::NotAReplay("the Forged Alliance header ends early", header.errorAt);
    }

    rec.Game = kSUPCOM;
    std::string version = header.version;
    if (const std::size_t v = version.rfind('v'); v != std::string::npos) version.erase(0, v + 1);
    std::erase(version, ' ');
    assignLimited(rec.Version, cleanText(version), limits::kVersion);
    rec.BuildDate = "Release date not defined";
    std::string map = header.scenarioName;
    if (map.empty()) {
        // The map file's name without its folder and extension.
        map = header.mapFile.substr(header.mapFile.find_last_of('/') + 1);
        if (const std::size_t dot = map.rfind('.'); dot != std::string::npos) map.erase(dot);
    }
    assignLimited(rec.Map, "SUPCOM\\" + cleanText(map), limits::kMap);
    rec.SettingsText = "Starting Cash: $N/A";
    rec.RecorderSlot = kUnknownRecorder;
    const GameClass& game = ctx.game(kSUPCOM);
    for (std::size_t i = 0; i < rec.Players.size(); ++i) {
        PlayerSlot& slot = rec.Players[i];
        slot = PlayerSlot{};
        if (i >= header.armies.size()) continue;
        const ForgedAllianceArmy& army = header.armies[i];
        slot.Kind = army.Human ? 'H' : army.Computer ? 'C' : 'X';
        if (slot.Kind == 'X') continue;
        assignLimited(slot.Name, cleanText(army.PlayerName), limits::kName);
        if (army.Human) assignLimited(slot.Uid, cleanText(army.OwnerId), limits::kUid);
        slot.Faction = factionOf(army);
        slot.Team = teamOf(army);
        slot.Colour = colourOf(army, game.ColourNames.size());
    }
    return ReadResult::Valid();
}

}  // namespace vx
