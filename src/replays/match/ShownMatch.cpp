/*
 * Lays out MatchFacts for display. It builds a length line and a result line, and for each grid
 * slot an APM text, a mark and a tooltip. It also builds a per-minute action series for each human
 * who played and timed message lines. Names come from the grid when it has one for the slot, and
 * otherwise from the facts.
 */
#include "replays/match/ShownMatch.h"

#include <algorithm>
#include <map>

#include "replays/GameCatalogue.h"
#include "replays/match/MatchText.h"

namespace vx {

namespace {

std::string nameOf(const MatchFacts& facts, const ShownReplay& shown, int slot) {
    // A slot outside the grid, or one with an empty grid name, falls back to the name in the
    // facts.
    if (slot >= 0 && slot < kGridRows && !shown.name(slot).empty())
        return shown.name(slot);
    return PlayerNameAt(facts, slot);
}

ShownMatchRow rowOf(const MatchFacts& facts, const MatchPlayer& p) {
    ShownMatchRow row;
    if (facts.ActionsKnown)
        row.apm = TenthsText(ApmTenths(facts, p));
    const std::string left = LeaveLine(facts, p);
    // Winners return here, so a winner who also left keeps the Winner mark, with his leave line
    // under the reason in the tooltip.
    if (p.Result == PlayerResult::Won) {
        row.mark = MatchMark::Winner;
        row.tip = "Won (" + std::string(MatchReasonText(facts.Reason)) + ")";
        if (!left.empty())
            row.tip += "\n" + left;
        return row;
    }
    if (p.Left == LeaveKind::Quit) {
        row.mark = MatchMark::Quit;
    } else if (p.Left == LeaveKind::Dropped || p.Left == LeaveKind::Silent) {
        row.mark = MatchMark::Disconnected;
    }
    row.tip = left;
    // A loser who left shows his leave line and then "Lost" on a second line; one who stayed shows
    // just "Lost".
    if (p.Result == PlayerResult::Lost)
        row.tip += row.tip.empty() ? "Lost" : "\nLost";
    return row;
}

ShownMatchSeries seriesOf(const MatchFacts& facts, const MatchPlayer& p, const ShownReplay& shown) {
    ShownMatchSeries series;
    series.name = nameOf(facts, shown, p.Slot);
    if (p.Slot >= 0 && p.Slot < kGridRows)
        series.colour = shown.rows[static_cast<std::size_t>(p.Slot)].colour;
    // A zero rate is treated as 1 so the division below never fails; a rate of 30 gives 1800
    // frames a minute.
    const std::uint64_t framesPerMinute =
        std::uint64_t{60} * std::max<std::uint32_t>(facts.Rate, 1);
    const std::uint64_t endFrame = p.LeftFrame.value_or(facts.Frames);
    // LeftFrame 9000 at 1800 frames a minute gives a last minute of 5, so minutes 0–5 are charted,
    // capped at kChartMinutes.
    const auto last = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(endFrame / framesPerMinute, kChartMinutes));
    std::map<std::uint32_t, std::uint32_t> byMinute;
    // Entries past the last minute are dropped, and repeated minutes are added together.
    for (const MinuteActions& m : p.PerMinute) {
        if (m.minute <= last)
            byMinute[m.minute] += m.actions;
    }
    // Minutes without an entry get 0, so the line has one point for every minute.
    for (std::uint32_t minute = 0; minute <= last; ++minute) {
        const auto it = byMinute.find(minute);
        series.perMinute.emplace_back(minute, it == byMinute.end() ? 0 : it->second);
    }
    if (p.LeftFrame) {
        series.leftMinute =
            static_cast<double>(*p.LeftFrame) / static_cast<double>(framesPerMinute);
        series.leftTip = LeaveLine(facts, p);
    }
    return series;
}

}  // namespace

ShownMatch ShownMatch::Build(const MatchFacts& facts, const ShownReplay& shown,
                             const GameCatalogue& games) {
    ShownMatch s;
    // A game whose body is never read gets only the quiet line, and read stays false.
    if (facts.Body == BodyStatus::NotRead) {
        s.quietLine = "Only the header of " + games[facts.Game].Title + " replays is read.";
        return s;
    }
    // Any other body that hasBody rejects leaves everything empty.
    if (!facts.hasBody())
        return s;
    // Truncated and damaged bodies still count as read, with a note on the length line.
    s.read = true;
    s.lengthLine = "Real length: " + ClockText(SecondsTenths(facts) / 10);
    if (facts.Body == BodyStatus::Truncated)
        s.lengthLine += " (the file ends early)";
    if (facts.Body == BodyStatus::Damaged)
        s.lengthLine += " (damaged after that)";
    if (facts.Decided) {
        std::string names;
        // Winners are named in the order facts lists them, separated by commas.
        for (int slot : facts.Winners)
            names += (names.empty() ? "" : ", ") + nameOf(facts, shown, slot);
        s.resultLine = "Won: " + names + " \u2014 " + std::string(MatchReasonText(facts.Reason));
    } else {
        s.resultLine = MatchResultLine(facts);
    }
    for (const MatchPlayer& p : facts.Players) {
        // A player outside the grid gets no row but can still get a chart series.
        if (p.Slot >= 0 && p.Slot < kGridRows) {
            s.rows[static_cast<std::size_t>(p.Slot)] = rowOf(facts, p);
        }
        if (p.Human && !p.Observer && facts.ActionsKnown) {
            s.series.push_back(seriesOf(facts, p, shown));
        }
    }
    for (const MatchMessage& m : facts.Messages) {
        s.messages.push_back(
            {ClockText(TenthsOf(m.Frame, facts.Rate) / 10), nameOf(facts, shown, m.Slot), m.Text});
    }
    return s;
}

}  // namespace vx
