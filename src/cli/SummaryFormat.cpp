/*
 * Turns a ReplayRead into the output of the info command. The JSON object carries every field even
 * for an invalid read, while the text form stops after "Valid: no". JsonLine is the one-line dump
 * that other commands use for their own JSON output.
 */
#include "cli/SummaryFormat.h"

#include <sstream>

#include "replays/GameCatalogue.h"
#include "replays/ReplayRead.h"

namespace vx {

namespace {

std::string kindText(char kind) {
    // A Kind of 0 becomes an empty string rather than a string holding a NUL character.
    return kind == 0 ? std::string() : std::string(1, kind);
}

}  // namespace

nlohmann::json SummaryToJson(const GameCatalogue& games, const ReplayRead& read,
                             const std::string& file) {
    const ReplaySummary& rec = read.summary;
    const bool valid = read.valid();
    nlohmann::json j = nlohmann::json::object();
    j["File"] = file;
    j["Valid"] = valid;
    j["Game"] = rec.Game;
    // GameCode is empty when the game index is outside the catalogue.
    j["GameCode"] = rec.Game < kGameCount ? games[rec.Game].Code : std::string();
    j["Date"] = rec.Date;
    j["Time"] = rec.Time;
    j["Version"] = rec.Version;
    j["BuildDate"] = rec.BuildDate;
    j["Map"] = rec.Map;
    j["SettingsText"] = rec.SettingsText;
    j["MapTitle"] = rec.MapTitle;
    nlohmann::json players = nlohmann::json::array();
    for (const PlayerSlot& p : rec.Players) {
        nlohmann::json o = nlohmann::json::object();
        o["Name"] = p.Name;
        o["Kind"] = kindText(p.Kind);
        o["Uid"] = p.Uid;
        o["AiLevel"] = p.AiLevel;
        o["Port"] = p.Port;
        o["Colour"] = p.Colour;
        o["Faction"] = p.Faction;
        o["Team"] = p.Team;
        o["MapHacker"] = p.MapHacker;
        o["Special"] = p.Special;
        players.push_back(std::move(o));
    }
    j["Players"] = std::move(players);
    j["Rating"] = rec.Rating;
    j["QuickMatch"] = rec.QuickMatch;
    j["GameType"] = rec.GameType;
    j["RecorderSlot"] = rec.RecorderSlot;
    j["Seed"] = rec.Seed;
    j["Length"] = rec.Length;
    j["ExeId"] = rec.ExeId;
    j["FileName"] = rec.FileName;
    j["RevealedRandom"] = nlohmann::json::array();
    // One flag per entry of RevealedRandom, in the same order.
    for (bool r : read.RevealedRandom) j["RevealedRandom"].push_back(r);
    j["RevealMarker"] = read.RevealMarker;
    return j;
}

std::string JsonLine(const nlohmann::json& value) {
    // Compact dump with no indentation. ensure_ascii is false, so non-ASCII text stays as UTF-8.
    // Invalid UTF-8 is replaced with U+FFFD instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string SummaryToText(const GameCatalogue& games, const ReplayRead& read,
                          const std::string& file) {
    const ReplaySummary& rec = read.summary;
    // An out-of-range game index falls back to entry 0, so catalogue lookups stay in bounds.
    const GameClass& game = games[rec.Game < kGameCount ? rec.Game : 0];
    std::ostringstream out;
    out << "File: " << file << '\n';
    if (!read.valid()) {
        out << "Valid: no\n";
        return out.str();
    }
    out << "Valid: yes\n";
    out << "Game: " << game.Code << " (" << game.Title << ")\n";
    out << "Map: " << rec.Map << '\n';
    if (!rec.MapTitle.empty()) out << "MapTitle: " << rec.MapTitle << '\n';
    out << "SettingsText: " << rec.SettingsText << '\n';
    out << "Date: " << rec.Date << '\n';
    out << "Time: " << rec.Time << '\n';
    out << "Version: " << rec.Version << '\n';
    out << "BuildDate: " << rec.BuildDate << '\n';
    out << "ExeId: " << rec.ExeId << '\n';
    out << "GameType: " << rec.GameType << '\n';
    out << "QuickMatch: " << (rec.QuickMatch ? "yes" : "no") << '\n';
    out << "Seed: " << rec.Seed << '\n';
    out << "Length: " << rec.Length << '\n';
    out << "Rating: " << static_cast<int>(rec.Rating) << '\n';
    out << "RecorderSlot: " << static_cast<int>(rec.RecorderSlot) << '\n';
    out << "FileName: " << rec.FileName << '\n';
    for (std::size_t i = 0; i < rec.Players.size(); ++i) {
        const PlayerSlot& p = rec.Players[i];
        // Only human ('H') and computer ('C') slots are printed. Numbering follows the slot index,
        // so printed player numbers can skip values.
        if (p.Kind != 'H' && p.Kind != 'C') continue;
        out << "Player " << (i + 1) << ": " << p.Kind << ' ' << p.Name;
        out << " | Faction " << static_cast<int>(p.Faction) << ' ' << game.factionName(p.Faction);
        if (read.RevealedRandom[i]) out << " (random)";
        out << " | Colour " << static_cast<int>(p.Colour);
        if (game.has(kColoursKnown)) out << ' ' << game.colourName(p.Colour);
        out << " | Team " << static_cast<int>(p.Team);
        if (!p.Uid.empty()) out << " | Uid " << p.Uid;
        if (!p.Port.empty()) out << " | Port " << p.Port;
        // An AI level name is shown only when the game names its levels and the level is inside
        // the name list.
        if (p.Kind == 'C' && game.has(kAiLevelNames) && p.AiLevel < game.AiNames.size()) {
            out << " | AI " << game.AiNames[p.AiLevel];
        }
        if (p.MapHacker) out << " | map hacker";
        if (p.Special) out << " | special";
        out << '\n';
    }
    return out.str();
}

}  // namespace vx
