/*
 * Decides whether one read replay meets a SearchCriteria. MatchesSearch checks validity and game
 * first, then applies each set criterion, using the search_rules tests for factions, UID and
 * player names.
 */
#include "search/ReplayMatcher.h"

#include "core/Text.h"
#include "replays/GameClass.h"
#include "replays/ReplayRead.h"
#include "search/SearchCriteria.h"
#include "search/Wildcard.h"

namespace vx {

namespace search_rules {

bool FactionTest(const SearchCriteria& criteria, const ReplayRead& read, const GameClass& game) {
    const auto& f = *criteria.factions;
    const bool randomChecked = f.checked.count("Random") != 0;
    for (std::size_t i = 0; i < read.summary.Players.size(); ++i) {
        const PlayerSlot& slot = read.summary.Players[i];
        // Slots of kind 'X' and slots with faction -2 take no part in the test.
        if (slot.Kind == 'X' || slot.Faction == -2) continue;
        const bool selected =
            f.checked.count(game.factionName(slot.Faction)) != 0 || (read.RevealedRandom[i] && randomChecked);
        // With restrict, the first unselected player fails the replay; otherwise the first
        // selected player passes it.
        if (f.restrict && !selected) return false;
        if (!f.restrict && selected) return true;
    }
    // Reached when no player decided: true for restrict (also when no slot counted), false
    // otherwise.
    return f.restrict;
}

bool UidTest(const std::string& maskText, const ReplayRead& read) {
    std::u32string mask = text::toUtf32(maskText);
    // Padded on the left: "1A?" becomes "000001A?".
    if (mask.size() < 8) mask.insert(0, 8 - mask.size(), U'0');
    for (const PlayerSlot& slot : read.summary.Players) {
        if (slot.Kind == 'X') continue;
        const std::u32string uid = text::toUtf32(slot.Uid);
        bool all = true;
        // Every character of the mask counts; past the end of the UID only "?" fits.
        for (std::size_t k = 0; k < mask.size() && all; ++k) {
            // Case-sensitive. Only the mask's length is checked, so a longer UID still fits.
            all = mask[k] == U'?' || (k < uid.size() && mask[k] == uid[k]);
        }
        if (all) return true;
    }
    return false;
}

bool NameTest(const std::string& patternText, const ReplayRead& read) {
    std::u32string pattern = text::toUpper(text::toUtf32(patternText));
    for (char32_t& c : pattern) {
        // These four characters become '?', so each matches any single character.
        if (c == U'[' || c == U']' || c == U'-' || c == U'!') c = U'?';
    }
    for (const PlayerSlot& slot : read.summary.Players) {
        if (slot.Kind != 'H') continue;
        std::u32string name = text::toUpper(text::toUtf32(slot.Name));
        // "Name{2}": the number in braces is not part of the name.
        if (name.size() > 2 && name.back() == U'}' && name[name.size() - 3] == U'{') name.resize(name.size() - 3);
        if (WildcardMatch(pattern, name)) return true;
    }
    return false;
}

}  // namespace search_rules

bool MatchesSearch(const SearchCriteria& criteria, const ReplayRead& read, const GameClass& game) {
    if (!read.valid() || read.summary.Game != criteria.game) return false;
    if (criteria.factions && !search_rules::FactionTest(criteria, read, game)) return false;
    if (criteria.uidMask && !search_rules::UidTest(*criteria.uidMask, read)) return false;
    if (criteria.namePattern && !search_rules::NameTest(*criteria.namePattern, read)) return false;
    if (criteria.gameType && read.summary.GameType != *criteria.gameType) return false;
    if (criteria.rating) {
        const int r = read.summary.Rating;
        const int v = criteria.rating->value;
        // Below keeps ratings from 0 to the value, otherwise from the value to 10; a negative
        // rating never matches.
        if (criteria.rating->below ? (r < 0 || r > v) : (r < v || r > 10)) return false;
    }
    return true;
}

}  // namespace vx
