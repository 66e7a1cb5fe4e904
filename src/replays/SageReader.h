#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Reads a Generals, Zero Hour, C&C3, BFME, BFME2 or RotWK replay into the
// current summary. Returns true when the file is not such a replay.
bool ReadSageReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

// The same on a head already in memory (the first 1600 bytes). readTail gives
// the last 31 bytes of the file for the C&C3 game length ("" when unreadable).
bool SummariseSageHead(ReplayContext& ctx, std::string head, unsigned options,
                       const std::function<std::string()>& readTail);

}  // namespace vx
