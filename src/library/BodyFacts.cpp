/*
 * Copies results and, when actions were counted, APM into arrays indexed by header slot. Players
 * whose slot lies outside 0 to kSlotCount-1 are left out, and with no body only read stays false.
 */
#include "library/BodyFacts.h"

namespace vx {

BodyFacts BodyFactsOf(const MatchFacts& facts) {
    BodyFacts b;
    b.read = facts.hasBody();
    if (!b.read) return b;
    b.actionsKnown = facts.ActionsKnown;
    b.realTenths = SecondsTenths(facts);
    b.decided = facts.Decided;
    for (const MatchPlayer& p : facts.Players) {
        if (p.Slot < 0 || p.Slot >= kSlotCount) continue;
        const auto slot = static_cast<std::size_t>(p.Slot);
        b.results[slot] = p.Result;
        if (facts.ActionsKnown) b.apmTenths[slot] = ApmTenths(facts, p);
    }
    return b;
}

}  // namespace vx
