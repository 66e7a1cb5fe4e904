/*
 * Maps a game's raw faction and colour ids onto its name tables and derives the names shown to
 * players. The two index helpers shift an id by the game's base and bound-check it; the name
 * getters go through them and fall back to "Unknown" or an empty string.
 */
#include "replays/GameClass.h"

namespace vx {

std::optional<std::size_t> GameClass::factionIndex(int factionId) const {
    // Example: with a base of 1, id -1 lands on entry 0; an id that falls outside the list or on
    // an empty name gives nullopt.
    const long index = static_cast<long>(factionId) + FactionBase;
    if (index < 0 || index >= static_cast<long>(FactionNames.size())) return std::nullopt;
    if (FactionNames[static_cast<std::size_t>(index)].empty()) return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::optional<std::size_t> GameClass::colourIndex(int colourId) const {
    const long index = static_cast<long>(colourId) + ColourBase;
    if (index < 0 || index >= static_cast<long>(ColourNames.size())) return std::nullopt;
    return static_cast<std::size_t>(index);
}

std::string GameClass::factionName(int factionId) const {
    const auto i = factionIndex(factionId);
    return i ? FactionNames[*i] : std::string("Unknown");
}

std::string GameClass::factionShortName(int factionId) const {
    const auto i = factionIndex(factionId);
    // The short-name list may be shorter than the name list, hence its own bound check.
    if (!i || *i >= FactionShortNames.size()) return {};
    return FactionShortNames[*i];
}

std::string GameClass::colourName(int colourId) const {
    const auto i = colourIndex(colourId);
    return i ? ColourNames[*i] : std::string("Unknown");
}

std::string GameShortName(const GameClass& game) {
    static const std::pair<const char*, const char*> names[] = {
        {"ZH", "Zero Hour"},
        {"CCG", "Generals"},
        {"CNC3", "Tiberium Wars"},
        {"BFME", "The Battle for Middle-earth"},
        {"BFME2", "The Battle for Middle-earth II"},
        {"ROTWK", "Rise of the Witch-King"},
        {"ROL", "Rise of Legends"},
        {"CoH", "Company of Heroes"},
        {"DoW", "Dark Crusade"},
        {"SUPCOM", "Supreme Commander"},
    };
    for (const auto& [code, name] : names) {
        if (game.Code == code) return name;
    }
    // Codes missing from the table fall back to the full title.
    return game.Title;
}

std::vector<std::string> ReplayExtensionsOf(const GameClass& game) {
    std::vector<std::string> out{game.Extension};
    out.insert(out.end(), game.OtherExtensions.begin(), game.OtherExtensions.end());
    return out;
}

}  // namespace vx
