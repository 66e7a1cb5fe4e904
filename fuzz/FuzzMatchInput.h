#pragma once

// One fuzz input read for its match facts: the whole input is the file, read
// under a ".rep" name (every family with a readable stream is told apart by
// its first bytes). Shared by the libFuzzer target and the test that replays
// saved inputs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "replays/match/ReadMatch.h"

namespace vx::fuzz {

// The facts of the input; aborts when they break what every read promises.
inline MatchFacts readMatchInput(const GameCatalogue& games, const std::uint8_t* data, std::size_t size) {
    ReplayContext ctx(games);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MatchFacts facts = ReadMatchBytes(ctx, bytes, "a.rep").facts;
    const bool stopped = facts.Body == BodyStatus::Truncated || facts.Body == BodyStatus::Damaged;
    if (stopped != facts.BodyError.has_value()) std::abort();
    if (facts.BodyError && *facts.BodyError > size) std::abort();
    for (const MatchPlayer& p : facts.Players) {
        if (!p.Human && (p.Actions != 0 || p.LeftFrame)) std::abort();
    }
    if (facts.Decided == facts.Winners.empty()) std::abort();
    return facts;
}

}  // namespace vx::fuzz
