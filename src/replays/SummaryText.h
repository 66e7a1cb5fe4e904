#pragma once

#include <optional>
#include <string>

namespace vx {

struct ReplaySummary;
struct PlayerSlot;
struct GameClass;

// Calendar day, for the "Today"/"Yesterday" test of the date line.
struct CalendarDay {
    int year = 0, month = 0, day = 0;
};

// The texts the replay view shows for a summary.
namespace summary_text {

// "None", "Team1".."Team4", "Unknown", "N/A" for team ids -1..5; "" otherwise.
std::string TeamName(int team);

// "Game length: N/A", "Game length: 1:01", "Game length: 1:2:05"; nullopt for
// games whose length is not shown.
std::optional<std::string> LengthLine(const ReplaySummary& rec, const GameClass& game);

// "Game Played: Today - 21:07", "... Yesterday - ...", "... 3/5/2024 - 21:07";
// nullopt when there is no date or the game's dates are not shown.
std::optional<std::string> DateLine(const ReplaySummary& rec, const GameClass& game,
                                    const CalendarDay& today);

// "Game Mode - Hamachi" / "- Quick Match" / "- Online or LAN".
std::string GameModeLine(const ReplaySummary& rec, const GameClass& game);

// The name column of a computer player.
std::string ComputerName(const PlayerSlot& slot, const GameClass& game);

// A file name of more than 30 characters cut to 27 and "...".
std::string ShortFileName(const std::string& name);

// "Game length" and "Rate" panels.
std::string RatingText(int rating);

// Month/day/year of a "M/D/Y" date text, nullopt when it is not one.
std::optional<CalendarDay> ParseMonthDayYear(const std::string& date);

}  // namespace summary_text

}  // namespace vx
