/*
 * Builds the text tips for a replay. InfoTipText puts a header line over the player list from
 * InfoTipPlayers and, for games that record dates, adds a dashed line and the date. Both copy the
 * replay's summary and look the game up in the catalogue, using entry 0 when the game number is
 * out of range. PostPagePath maps a game number to its page, and TipWithLineFeeds turns the tip's
 * CR LF and lone CR breaks into line feeds.
 */
#include "infotip/InfoTip.h"

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"
#include "replays/SummaryLabels.h"
#include "replays/TeamOrder.h"

namespace vx {

namespace {

bool endsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && std::string_view(s).substr(s.size() - end.size()) == end;
}

// A human's name without a trailing "{d}"; a computer is "Computer".
std::string label(const PlayerSlot& p) {
    if (p.Kind != 'H') return "Computer";
    const std::string& n = p.Name;
    // A name like "Bob{3}" loses its last three characters and gives "Bob"; "Bob{x}" keeps its
    // ending.
    if (n.size() >= 3 && n.back() == '}' && n[n.size() - 3] == '{' && n[n.size() - 2] >= '0' && n[n.size() - 2] <= '9') {
        return n.substr(0, n.size() - 3);
    }
    return n;
}

// The faction's name from the table; empty outside it.
std::string factionName(const GameClass& game, int faction) {
    // The sum is taken in long so it can be checked against both ends; with FactionBase 2 and
    // faction -1 the name at index 1 is used.
    const long index = static_cast<long>(game.FactionBase) + faction;
    if (index < 0 || index >= static_cast<long>(game.FactionNames.size())) return {};
    return game.FactionNames[static_cast<std::size_t>(index)];
}

}  // namespace

std::string InfoTipPlayers(const ReplayRead& read, const GameCatalogue& games) {
    // A copy, since the slots are sorted in place and the read is const.
    ReplaySummary rec = read.summary;
    const GameClass& game = games[rec.Game < kGameCount ? rec.Game : 0];
    SortSlotsByTeam(rec.Players);
    const TeamRange range = ShownTeamRange(rec.Players);
    const bool single = range.singleTeam();
    // In a single-team game, team is lowered after each player, so the next player's team never
    // matches it. With three players on team 0, team goes 0, -1, 0, -1, and a "vs " line comes
    // between each pair.
    int team = range.first.value_or(0);
    std::string out;
    for (const PlayerSlot& p : rec.Players) {
        if (!IsShownPlayer(p)) continue;
        if (p.Team != team) {
            team = p.Team;
            if (!endsWith(out, "vs \r\n")) out += "vs \r\n";
        }
        // Every player of a single-team game stands alone.
        if (single) --team;
        out += "   " + label(p) + " - " + factionName(game, p.Faction) + "\r\n";
    }
    // Drops only the final LF, so the list ends in a lone CR.
    if (!out.empty()) out.pop_back();
    return out;
}

std::string InfoTipText(const ReplayRead& read, const GameCatalogue& games) {
    ReplaySummary rec = read.summary;
    const GameClass& game = games[rec.Game < kGameCount ? rec.Game : 0];
    std::string version = VersionLabel(rec, rec.Version);
    // Parentheses go only around a label that exists, so "1.04" becomes "(1.04) " and an empty
    // label leaves no "()" in the header.
    if (!version.empty()) version = "(" + version + ") ";
    const std::string caption = MapCaption(rec, games);
    std::string text = game.Code + " " + version + "- " + rec.GameType + " on " + caption + "\r\n";
    std::string players = InfoTipPlayers(read, games);
    if (game.has(kNoDate)) {
        // With no date line to follow, the lone CR left by InfoTipPlayers is dropped too, so the
        // text ends with no line break.
        if (!players.empty() && players.back() == '\r') players.pop_back();
        return text + players;
    }
    // The players end with a lone CR (their last LF went), as the tip has always been.
    return text + players + "-------------------------\r\n" + "Game Played: " + rec.Date;
}

std::string PostPagePath(int game) {
    static const char* const pages[kGameCount] = {
        "Zero_Hour_Replays-f131.html",
        "Command_and_Conquer_Generals_Replays-f485.html",
        "Command_and_Conquer_3_Replays-f1648.html",
        "Rise_of_the_Witchking_Replays-f1454.html",
        "Rise_of_Legends_Replays-f1003.html",
        "Company_of_Heroes_Replays-f1216.html",
        "BFME_Replays-f46.html",
        "Dawn_of_War_Dark_Crusade_Replays-f1269.html",
        "Supreme_Commander_Replays-f1396.html",
        "BFME2_Replays-f831.html",
    };
    if (game < 0 || game >= kGameCount) return {};
    return std::string("/community/") + pages[game];
}

std::string TipWithLineFeeds(const std::string& tip) {
    std::string out;
    for (std::size_t i = 0; i < tip.size(); ++i) {
        if (tip[i] == '\r') {
            out.push_back('\n');
            // Trace: "a\r\nb\rc" becomes "a\nb\nc". The LF of a CR LF pair is skipped, and a lone
            // LF is copied as it is.
            if (i + 1 < tip.size() && tip[i + 1] == '\n') ++i;
        } else {
            out.push_back(tip[i]);
        }
    }
    return out;
}

}  // namespace vx
