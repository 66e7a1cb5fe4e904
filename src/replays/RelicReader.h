#pragma once

#include "replays/ReadResult.h"
#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;
struct ReplayRead;

// Company of Heroes and Dawn of War: Dark Crusade recordings (".rec" files
// made of tagged chunks).
ReadResult ReadRelicReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                           ReplayRead& out);

}  // namespace vx
