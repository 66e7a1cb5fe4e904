#pragma once

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Supreme Commander replays. Returns true when the file is not one.
bool ReadSupComReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

}  // namespace vx
