#pragma once

#include <string>
#include <string_view>

namespace vx {

struct ReplaySummary;
class GameCatalogue;

// The caption of the summary's map for display. May normalise Map: apostrophes
// are removed (general rule) or the three-character prefix of the Relic games'
// map names is dropped, so that Map names the preview picture.
std::string MapCaption(ReplaySummary& rec, const GameCatalogue& games);

// The version as the replay view shows it: "Version 1.04" for "1.04.0";
// Supreme Commander versions always get the "Version " prefix.
std::string VersionLabel(const ReplaySummary& rec, std::string_view version);

}  // namespace vx
