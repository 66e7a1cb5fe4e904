#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "replays/ShownReplay.h"
#include "replays/match/MatchFacts.h"

namespace vx {

class GameCatalogue;

// The mark beside a player's APM.
enum class MatchMark { None, Winner, Quit, Disconnected };

// What the APM column shows for one grid row.
struct ShownMatchRow {
    std::string apm;  // "123.4"; empty where actions are not counted
    MatchMark mark = MatchMark::None;
    std::string tip;  // "Left at 12:34 (quit)", "Won (one side remains)"
};

// One human's actions over the game, for the chart: actions in each game
// minute from the first to the one he left in (or the last), and when he left.
struct ShownMatchSeries {
    std::string name;
    std::optional<std::uint32_t> colour;                             // 0xRRGGBB, the player's own
    std::vector<std::pair<std::uint32_t, std::uint32_t>> perMinute;  // minute, actions
    std::optional<double> leftMinute;
    std::string leftTip;  // "Left at 12:34 (quit)"
};

// A message line with its time and sender.
struct ShownMatchMessage {
    std::string at;  // "12:34"
    std::string name;
    std::string text;
};

// Match facts laid out for the main window: the APM column, the real length
// and the result line, or the one quiet line of a game whose body is not
// read. Rows are grid rows (slots); names are the grid's.
struct ShownMatch {
    static ShownMatch Build(const MatchFacts& facts, const ShownReplay& shown,
                            const GameCatalogue& games);

    bool read = false;       // facts from the body (also when it stopped early)
    std::string lengthLine;  // "Real length: 12:34"
    std::string resultLine;  // "Won: Alpha, Bravo — one side remains"
    std::string quietLine;   // "Only the header of Rise of Legends replays is read."
    std::array<ShownMatchRow, kGridRows> rows;
    std::vector<ShownMatchSeries> series;  // the humans who played (observers left out)
    std::vector<ShownMatchMessage> messages;
};

// Charts end after a day of game time, whatever the stream claims.
inline constexpr std::uint32_t kChartMinutes = 24 * 60;

}  // namespace vx
