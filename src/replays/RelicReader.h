#pragma once

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Company of Heroes and Dawn of War: Dark Crusade recordings (".rec" files
// made of tagged chunks). Returns true when the file is not one.
bool ReadRelicReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

}  // namespace vx
