#include "replays/match/ShownMatch.h"

#include "replays/GameCatalogue.h"
#include "replays/match/MatchText.h"

namespace vx {

namespace {

std::string nameOf(const MatchFacts& facts, const ShownReplay& shown, int slot) {
    if (slot >= 0 && slot < kGridRows && !shown.name(slot).empty())
        return shown.name(slot);
    return PlayerNameAt(facts, slot);
}

ShownMatchRow rowOf(const MatchFacts& facts, const MatchPlayer& p) {
    ShownMatchRow row;
    if (facts.ActionsKnown)
        row.apm = TenthsText(ApmTenths(facts, p));
    const std::string left = LeaveLine(facts, p);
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
    if (p.Result == PlayerResult::Lost)
        row.tip += row.tip.empty() ? "Lost" : "\nLost";
    return row;
}

}  // namespace

ShownMatch ShownMatch::Build(const MatchFacts& facts, const ShownReplay& shown,
                             const GameCatalogue& games) {
    ShownMatch s;
    if (facts.Body == BodyStatus::NotRead) {
        s.quietLine = "Only the header of " + games[facts.Game].Title + " replays is read.";
        return s;
    }
    if (!facts.hasBody())
        return s;
    s.read = true;
    s.lengthLine = "Real length: " + ClockText(SecondsTenths(facts) / 10);
    if (facts.Body == BodyStatus::Truncated)
        s.lengthLine += " (the file ends early)";
    if (facts.Body == BodyStatus::Damaged)
        s.lengthLine += " (damaged after that)";
    if (facts.Decided) {
        std::string names;
        for (int slot : facts.Winners)
            names += (names.empty() ? "" : ", ") + nameOf(facts, shown, slot);
        s.resultLine = "Won: " + names + " \u2014 " + std::string(MatchReasonText(facts.Reason));
    } else {
        s.resultLine = MatchResultLine(facts);
    }
    for (const MatchPlayer& p : facts.Players) {
        if (p.Slot >= 0 && p.Slot < kGridRows)
            s.rows[static_cast<std::size_t>(p.Slot)] = rowOf(facts, p);
    }
    return s;
}

}  // namespace vx
