#pragma once

#include <string>
#include <string_view>

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Reads a Generals, Zero Hour, C&C3, BFME, BFME2 or RotWK replay into the
// current summary. Returns true when the file is not such a replay.
bool ReadSageReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

// The same on a head already read (the first 1600 bytes); input is read again
// only for the last 31 bytes that hold the C&C3 game length.
bool SummariseSageHead(ReplayContext& ctx, std::string head, unsigned options,
                       ReplayInput& input);

}  // namespace vx
