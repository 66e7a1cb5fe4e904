#pragma once

#include "replays/ReadResult.h"
#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;
struct ReplayRead;

// Forged Alliance replays (".scfareplay"), read as Supreme Commander
// replays: the version, the map, and one slot per army in the header's
// order (the armies that are no players, civilians, as empty slots).
ReadResult ReadForgedAllianceReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                                    ReplayRead& out);

}  // namespace vx
