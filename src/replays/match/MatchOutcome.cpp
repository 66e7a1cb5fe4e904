/*
 * Groups the non-observer players into sides: those with the same team number of 0 or more share a
 * side, and each player without a team is a side of his own. A side is out when it has no computer
 * and every human in it has left. DecideMatch picks a winner from that pattern alone, then sets
 * every Result, giving Lost only to an out side that another human outlasted.
 */
#include "replays/match/MatchOutcome.h"

#include <algorithm>
#include <map>

namespace vx {

namespace {

struct Side {
    std::vector<std::size_t> members;  // indexes into facts.Players
    bool hasComputer = false;
    bool hasHumanPlaying = false;  // a human who has not left
    // Stays 0 for a side with no human who left.
    std::uint64_t outFrame = 0;    // latest leave frame of its humans

    // A side with a computer is never out, since computers are not given leave frames.
    bool out() const { return !hasComputer && !hasHumanPlaying; }
};

std::vector<Side> sidesOf(const MatchFacts& facts) {
    std::vector<Side> sides;
    std::map<int, std::size_t> byTeam;
    for (std::size_t i = 0; i < facts.Players.size(); ++i) {
        const MatchPlayer& p = facts.Players[i];
        if (p.Observer)
            continue;
        std::size_t at = sides.size();
        if (p.Team >= 0) {
            // The map gives the side of a team seen before; sides are numbered in the order their
            // first member appears.
            const auto [it, added] = byTeam.emplace(p.Team, sides.size());
            at = it->second;
            if (added)
                sides.emplace_back();
        } else {
            sides.emplace_back();
        }
        Side& side = sides[at];
        side.members.push_back(i);
        if (!p.Human) {
            side.hasComputer = true;
        } else if (!p.LeftFrame) {
            side.hasHumanPlaying = true;
        } else {
            side.outFrame = std::max(side.outFrame, *p.LeftFrame);
        }
    }
    return sides;
}

// Whether a human outside the side still played after it was out.
bool outlastedByAnother(const MatchFacts& facts, const std::vector<Side>& sides,
                        std::size_t sideIndex) {
    const Side& side = sides[sideIndex];
    for (std::size_t s = 0; s < sides.size(); ++s) {
        if (s == sideIndex)
            continue;
        for (std::size_t i : sides[s].members) {
            const MatchPlayer& p = facts.Players[i];
            // A leave at the same frame as the side's last leave does not count as outlasting it.
            if (p.Human && (!p.LeftFrame || *p.LeftFrame > side.outFrame))
                return true;
        }
    }
    return false;
}

}  // namespace

void DecideMatch(MatchFacts& facts) {
    const std::vector<Side> sides = sidesOf(facts);
    std::optional<std::size_t> winner;
    facts.Decided = false;
    facts.Winners.clear();

    std::vector<std::size_t> playing;
    for (std::size_t s = 0; s < sides.size(); ++s) {
        if (!sides[s].out())
            playing.push_back(s);
    }
    // No players, or all on one side, leaves nothing to decide.
    if (sides.size() < 2) {
        facts.Reason = MatchReason::SingleSide;
    } else if (playing.size() == 1) {
        if (sides[playing[0]].hasHumanPlaying) {
            winner = playing[0];
            facts.Reason = MatchReason::OneSideRemains;
        } else {
            // Humans also leave after a win, and computers are never seen to leave.
            facts.Reason = MatchReason::ComputerSideRemains;
        }
    } else if (playing.empty()) {
        // When every side is out, the side whose last human left latest wins. For outFrames 300,
        // 300, 400 the tie at side 1 is cleared when side 2 is later; for 100, 300, 300 it stands
        // and nobody wins.
        std::size_t last = 0;
        bool tie = false;
        for (std::size_t s = 1; s < sides.size(); ++s) {
            if (sides[s].outFrame > sides[last].outFrame) {
                last = s;
                tie = false;
            } else if (sides[s].outFrame == sides[last].outFrame) {
                tie = true;
            }
        }
        if (tie) {
            facts.Reason = MatchReason::NoSideRemains;
        } else {
            winner = last;
            facts.Reason = MatchReason::LastSideToLeave;
        }
    } else {
        const bool computerSide = std::any_of(playing.begin(), playing.end(), [&](std::size_t s) {
            return !sides[s].hasHumanPlaying;
        });
        facts.Reason =
            computerSide ? MatchReason::ComputerSideRemains : MatchReason::SeveralSidesRemain;
    }

    // Reset first, since an earlier call may have set results; observers are in no side and keep
    // None.
    for (MatchPlayer& p : facts.Players)
        p.Result = p.Observer ? PlayerResult::None : PlayerResult::Unknown;
    for (std::size_t s = 0; s < sides.size(); ++s) {
        PlayerResult result = PlayerResult::Unknown;
        if (winner && *winner == s) {
            result = PlayerResult::Won;
        } else if (sides[s].out() && outlastedByAnother(facts, sides, s)) {
            result = PlayerResult::Lost;
        }
        for (std::size_t i : sides[s].members)
            facts.Players[i].Result = result;
    }
    if (winner) {
        facts.Decided = true;
        for (std::size_t i : sides[*winner].members)
            facts.Winners.push_back(facts.Players[i].Slot);
        // Winners are slot numbers in ascending order.
        std::sort(facts.Winners.begin(), facts.Winners.end());
    }
}

}  // namespace vx
