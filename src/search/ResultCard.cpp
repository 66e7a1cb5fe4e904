#include "search/ResultCard.h"

#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "replays/SummaryLabels.h"

namespace vx {

ResultCard ResultCard::Build(const std::filesystem::path& file, const ReplayRead& read, const GameCatalogue& games) {
    ResultCard card;
    ReplaySummary rec = read.summary;
    MapCaption(rec, games);  // normalises the map key; the caption is not shown
    card.caption = file.filename().string();
    card.folder = file.parent_path();
    card.mapKey = rec.Map;
    const GameClass& game = games[rec.Game < kGameCount ? rec.Game : 0];
    for (std::size_t i = 0; i < rec.Players.size(); ++i) {
        const PlayerSlot& p = rec.Players[i];
        if (p.Kind != 'H') continue;
        // An unknown faction code shows as "Unknown".
        card.players += p.Name + "  as  " + game.factionName(p.Faction);
        if (i + 1 < rec.Players.size()) card.players += "\r\n";
    }
    // The map without its game folder: everything through the first backslash
    // goes ("ZH\desert fury" also in a Generals replay).
    const std::size_t slash = rec.Map.find('\\');
    const std::string map = slash == std::string::npos ? rec.Map : rec.Map.substr(slash + 1);
    card.headline = text::leftChars(rec.GameType + " on ", 20) + map;
    return card;
}

}  // namespace vx
