/*
 * Builds the map caption and the version label for the replay view. MapCaption also rewrites the
 * summary's Map, so Map should be read as a key only after it runs.
 */
#include "replays/SummaryLabels.h"

#include <algorithm>

#include "core/Text.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplaySummary.h"

namespace vx {

namespace {

// Offset just after the first backslash of Map, or after the second when one follows.
std::size_t afterCodeSeparator(const std::string& map) {
    // Only the first two backslashes count: "a\b\c" gives 4, "a\b" gives 2, and a name without one
    // gives 0.
    std::size_t n = map.find('\\');
    if (n == std::string::npos) return 0;
    const std::size_t second = map.find('\\', n + 1);
    if (second != std::string::npos) n = second;
    return n + 1;
}

}  // namespace

std::string MapCaption(ReplaySummary& rec, const GameCatalogue& games) {
    const int index = rec.Game < kGameCount ? rec.Game : 0;
    const GameClass& game = games[index];
    // Relic maps return early. Three characters after the separator are dropped, Map becomes Code,
    // a backslash and the rest, and apostrophes stay.
    if (game.MapCaption == MapCaptionRule::Relic) {
        const std::size_t start = afterCodeSeparator(rec.Map);
        const std::string name = text::dropChars(std::string_view(rec.Map).substr(start), 3);
        assignLimited(rec.Map, game.Code + "\\" + name, limits::kMap);
        return text::toUpper(name);
    }
    std::string caption;
    if (index == kCNC3) {
        caption = rec.MapTitle;
    } else {
        caption = text::toUpper(std::string_view(rec.Map).substr(afterCodeSeparator(rec.Map)));
    }
    // Apostrophes leave Map only after the caption is taken, so the caption keeps them.
    rec.Map.erase(std::remove(rec.Map.begin(), rec.Map.end(), '\''), rec.Map.end());
    return caption;
}

std::string VersionLabel(const ReplaySummary& rec, std::string_view version) {
    if (rec.Game == kSUPCOM) return "Version " + std::string(version);
    const std::size_t first = version.find('.');
    if (first == std::string_view::npos) return std::string(version);
    const std::size_t second = version.find('.', first + 1);
    if (second == std::string_view::npos) return std::string(version);
    return "Version " + std::string(version.substr(0, second));
}

}  // namespace vx
