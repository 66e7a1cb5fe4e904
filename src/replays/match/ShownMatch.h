#pragma once

#include <array>
#include <string>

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
};

}  // namespace vx
