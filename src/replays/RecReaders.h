#pragma once

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Rise of Legends recordings (".rec" beginning with an XML-like text header).
// Returns true when the file is not one.
bool ReadRolReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

// Company of Heroes and Dawn of War recordings (".rec" with chunk tags).
// Returns true when the file is not one.
bool ReadRelicReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

}  // namespace vx
