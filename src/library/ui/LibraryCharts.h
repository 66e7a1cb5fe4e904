#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "library/LibraryStats.h"

class QChartView;

namespace vx {

// The Statistics page's charts. Every bar and slice carries its label; a
// chart is a QChartView named for tests and screenshots.
namespace librarycharts {

using Counts = std::vector<std::pair<std::string, std::size_t>>;

// The largest entries of a count, at most n, largest first (ties by name).
Counts Top(const std::map<std::string, std::size_t>& counts, int n);
// The months from the first to the last of a count, gaps as 0, at most the
// last `last` of them.
Counts ContinuousMonths(const std::map<std::string, std::size_t>& months, int last);

// Games per entry as bars, each with its number.
QChartView* CountBars(const QString& title, const Counts& entries, bool horizontal, const QString& name);
// Shares as a pie, each slice named with its number.
QChartView* CountPie(const QString& title, const Counts& entries, const QString& name);
// Win rate per entry (the most played first), each bar labelled with its
// wins and losses; entries without a win or loss are left out.
QChartView* WinRateBars(const QString& title, const std::map<std::string, WinLoss>& results,
                        const std::map<std::string, std::size_t>& games, int n, const QString& name);
// Games per entry, each labelled with the player's wins and losses against it.
QChartView* GamesWithResults(const QString& title, const Counts& entries,
                             const std::map<std::string, WinLoss>& results, const QString& name);
// APM in tenths per month as a line over continuous months, or per entry as bars.
QChartView* ApmLine(const QString& title, const std::map<std::string, std::uint64_t>& months, const QString& name);
QChartView* ApmBars(const QString& title, const std::map<std::string, std::uint64_t>& entries, const QString& name);

}  // namespace librarycharts

}  // namespace vx
