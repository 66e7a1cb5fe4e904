/*
 * Declares the reader that fills a ReplayRead from a Supreme Commander replay and returns a
 * ReadResult.
 */
#pragma once

#include "replays/ReadResult.h"
#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;
struct ReplayRead;

// Supreme Commander replays.
ReadResult ReadSupComReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                          ReplayRead& out);

}  // namespace vx
