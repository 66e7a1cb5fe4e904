/*
 * Renders LibraryStats two ways: as a JSON object and as lines for people. APM values are kept as
 * integer tenths and become one-decimal numbers. onePlayer chooses the result shape: wins, losses,
 * win rate and runs for one player, or decided and undecided counts otherwise. In both shapes the
 * JSON object always has the same top-level keys, with Streaks null when there are no runs.
 */
#include "cli/StatsFormat.h"

#include <algorithm>
#include <vector>

#include "replays/match/MatchFacts.h"

namespace vx {

namespace {

// For example, 1234 tenths becomes 123.4.
nlohmann::json tenthsJson(std::uint64_t tenths) {
    return static_cast<double>(tenths) / 10.0;
}

nlohmann::json winLossJson(const std::map<std::string, WinLoss>& table) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, wl] : table) j[key] = {{"Wins", wl.wins}, {"Losses", wl.losses}};
    return j;
}

nlohmann::json tenthsTable(const std::map<std::string, std::uint64_t>& table) {
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [key, tenths] : table) j[key] = tenthsJson(tenths);
    return j;
}

// Hours are not wrapped into days: 3725 seconds gives "1:02:05", and 90000 gives "25:00:00".
std::string clock(long long seconds) {
    const long long h = seconds / 3600;
    const long long m = (seconds / 60) % 60;
    const long long s = seconds % 60;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", h, m, s);
    return text;
}

// Most games first, then by name; each with its wins and losses when known.
void printTable(std::ostream& out, const char* title, const std::map<std::string, std::size_t>& counts,
                const std::map<std::string, WinLoss>* results) {
    if (counts.empty()) return;
    std::vector<std::pair<std::string, std::size_t>> rows(counts.begin(), counts.end());
    // The sort is stable and the rows come from a sorted map, so rows with equal counts stay in
    // name order.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    out << title << ":\n";
    for (const auto& [name, games] : rows) {
        out << "  " << name << ": " << games << (games == 1 ? " game" : " games");
        if (results != nullptr) {
            // A name with no entry in results shows only its game count.
            if (const auto it = results->find(name); it != results->end()) {
                out << ", " << it->second.wins << " won, " << it->second.losses << " lost";
            }
        }
        out << '\n';
    }
}

}  // namespace

nlohmann::json StatsToJson(const LibraryStats& stats, bool onePlayer) {
    nlohmann::json j = nlohmann::json::object();
    j["Games"] = stats.games;
    j["Seconds"] = stats.seconds;
    j["Factions"] = stats.factions;
    j["Maps"] = stats.maps;
    j["Opponents"] = stats.opponents;
    j["Months"] = stats.months;
    j["Flagged"] = stats.flagged;
    nlohmann::json results = nlohmann::json::object();
    nlohmann::json apm = nlohmann::json::object();
    // Null when no APM is known, so the key is always present.
    apm["Average"] = stats.apmTenths ? tenthsJson(*stats.apmTenths) : nlohmann::json();
    if (onePlayer) {
        results["Wins"] = stats.wins;
        results["Losses"] = stats.losses;
        results["Unknown"] = stats.unknown;
        const auto rate = stats.winRateTenths();
        results["WinRate"] = rate ? tenthsJson(*rate) : nlohmann::json();
        results["Factions"] = winLossJson(stats.factionResults);
        results["Maps"] = winLossJson(stats.mapResults);
        results["Opponents"] = winLossJson(stats.opponentResults);
        results["Months"] = winLossJson(stats.monthResults);
        apm["Months"] = tenthsTable(stats.apmMonthsTenths);
        // Runs are computed only for one player; otherwise Streaks is set to null rather than left
        // out.
        j["Streaks"] = {{"Wins", stats.longestWins}, {"Losses", stats.longestLosses}};
    } else {
        results["Decided"] = stats.decided;
        results["Undecided"] = stats.undecided;
        results["Factions"] = winLossJson(stats.factionResults);
        // APM per faction appears only in the many-player shape, and APM per month only for one
        // player.
        apm["Factions"] = tenthsTable(stats.apmFactionsTenths);
        j["Streaks"] = nullptr;
    }
    j["Results"] = std::move(results);
    j["Apm"] = std::move(apm);
    return j;
}

void PrintStats(const LibraryStats& stats, bool onePlayer, std::ostream& out) {
    out << "Games: " << stats.games << '\n';
    out << "Time played: " << clock(stats.seconds) << '\n';
    out << "Games with a listed player: " << stats.flagged << '\n';
    if (onePlayer) {
        out << "Won: " << stats.wins << ", lost: " << stats.losses << ", result unknown: " << stats.unknown << '\n';
        const auto rate = stats.winRateTenths();
        // The rate is printed as "unknown" when winRateTenths gives no value.
        out << "Win rate: " << (rate ? TenthsText(*rate) + "%" : std::string("unknown")) << '\n';
        out << "Longest runs: " << stats.longestWins << " won, " << stats.longestLosses << " lost\n";
    } else {
        out << "Decided: " << stats.decided << ", undecided: " << stats.undecided << '\n';
    }
    out << "Average APM: " << (stats.apmTenths ? TenthsText(*stats.apmTenths) : std::string("unknown")) << '\n';
    // Faction results appear in both modes. Map and opponent results appear only for one player.
    // Teammates never show results.
    printTable(out, "Factions", stats.factions, &stats.factionResults);
    printTable(out, "Maps", stats.maps, onePlayer ? &stats.mapResults : nullptr);
    printTable(out, "Opponents", stats.opponents, onePlayer ? &stats.opponentResults : nullptr);
    printTable(out, "Teammates", stats.teammates, nullptr);
    if (!stats.months.empty()) {
        out << "Months:\n";
        for (const auto& [month, games] : stats.months) {
            out << "  " << month << ": " << games << (games == 1 ? " game" : " games");
            // Month results are shown only for one player. A month's APM is printed whenever
            // apmMonthsTenths has that month, whatever the mode.
            if (const auto it = stats.monthResults.find(month); onePlayer && it != stats.monthResults.end()) {
                out << ", " << it->second.wins << " won, " << it->second.losses << " lost";
            }
            if (const auto it = stats.apmMonthsTenths.find(month); it != stats.apmMonthsTenths.end()) {
                out << ", APM " << TenthsText(it->second);
            }
            out << '\n';
        }
    }
}

}  // namespace vx
