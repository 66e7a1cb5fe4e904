/*
 * Formats the single lines of the replay view's summary panel from a ReplaySummary and the game's
 * flags. DateLine relies on ParseMonthDayYear to choose between a relative date and the literal
 * one.
 */
#include "replays/SummaryText.h"

#include <chrono>
#include <cstdio>

#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/GameClass.h"
#include "replays/ReplaySummary.h"

namespace vx::summary_text {

std::string TeamName(int team) {
    static const char* const kNames[] = {"None", "Team1", "Team2", "Team3", "Team4", "Unknown", "N/A"};
    // Team t maps to kNames[t + 1], so -1 gives "None" and 2 gives "Team2".
    return team >= -1 && team <= 5 ? kNames[team + 1] : std::string();
}

std::optional<std::string> LengthLine(const ReplaySummary& rec, const GameClass& game) {
    if (!game.has(kGameLengthShown)) return std::nullopt;
    if (rec.Length == 0) return std::string("Game length: N/A");
    // Past 59 minutes hours appear and the minutes stay unpadded, so Length 3725 gives m = 62, s =
    // 5 and "1:2:05".
    const int m = rec.Length / 60;
    const int s = rec.Length % 60;
    const char* z = s < 10 ? "0" : "";
    char buf[64];
    if (m < 60) {
        std::snprintf(buf, sizeof buf, "Game length: %d:%s%d", m, z, s);
    } else {
        std::snprintf(buf, sizeof buf, "Game length: %d:%d:%s%d", m / 60, m % 60, z, s);
    }
    return std::string(buf);
}

std::optional<CalendarDay> ParseMonthDayYear(const std::string& date) {
    const std::size_t a = date.find('/');
    // Both slashes are required. ok() then rejects impossible days such as 2/30/2023.
    const std::size_t b = a == std::string::npos ? a : date.find('/', a + 1);
    if (b == std::string::npos) return std::nullopt;
    const auto m = numbers::parseInt(date.substr(0, a));
    const auto d = numbers::parseInt(date.substr(a + 1, b - a - 1));
    const auto y = numbers::parseInt(date.substr(b + 1));
    if (!m || !d || !y) return std::nullopt;
    using namespace std::chrono;
    const year_month_day ymd{year{*y}, month{static_cast<unsigned>(*m)}, day{static_cast<unsigned>(*d)}};
    if (*m < 1 || *d < 1 || !ymd.ok()) return std::nullopt;
    return CalendarDay{*y, *m, *d};
}

std::optional<std::string> DateLine(const ReplaySummary& rec, const GameClass& game,
                                    const CalendarDay& today) {
    if (rec.Date.empty()) return std::nullopt;
    const auto parsed = ParseMonthDayYear(rec.Date);
    // A date that does not parse is shown as it stands, even for games with kNoDate, because that
    // flag is tested only afterwards.
    if (!parsed) return "Game Played: " + rec.Date + " - " + rec.Time;
    if (game.has(kNoDate)) return std::nullopt;
    using namespace std::chrono;
    auto days = [](const CalendarDay& c) {
        return sys_days{year_month_day{year{c.year}, month{static_cast<unsigned>(c.month)},
                                       day{static_cast<unsigned>(c.day)}}};
    };
    const auto diff = (days(*parsed) - days(today)).count();
    if (diff == 0) return "Game Played: Today - " + rec.Time;
    // A difference of one day in either direction reads as Yesterday.
    if (diff == 1 || diff == -1) return "Game Played: Yesterday - " + rec.Time;
    return "Game Played: " + rec.Date + " - " + rec.Time;
}

std::string GameModeLine(const ReplaySummary& rec, const GameClass& game) {
    if (!game.has(kKeepsPlayerDatabases)) return "Game Mode - Online or LAN";
    // Hamachi holds until some human's identity does not start with "05", so a replay with no
    // humans also counts. Hamachi outranks Quick Match.
    bool hamachi = true;
    for (const PlayerSlot& p : rec.Players) {
        if (p.Kind == 'H' && p.Uid.rfind("05", 0) != 0) hamachi = false;
    }
    if (hamachi) return "Game Mode - Hamachi";
    if (rec.QuickMatch) return "Game Mode - Quick Match";
    return "Game Mode - Online or LAN";
}

std::string ComputerName(const PlayerSlot& slot, const GameClass& game) {
    if (game.has(kOwnAiNames)) return slot.Name;
    if (game.has(kAiLevelNames)) {
        // An AiLevel past the name list gives "". Without either flag, any name letter other than
        // H or M gives the easy army.
        return slot.AiLevel < game.AiNames.size() ? game.AiNames[slot.AiLevel] : std::string();
    }
    if (slot.Name == "H") return "Hard Army";
    if (slot.Name == "M") return "Medium Army";
    return "Easy Army";
}

std::string ShortFileName(const std::string& name) {
    if (text::charCount(name) <= 30) return name;
    return text::leftChars(name, 27) + "...";
}

std::string RatingText(int rating) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "Rate: %2d", rating);
    return buf;
}

}  // namespace vx::summary_text
