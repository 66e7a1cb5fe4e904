#pragma once

#include <string>

#include "replays/ReplayContext.h"
#include "replays/ReplaySource.h"
#include "replays/SageReader.h"

namespace vx::test {

// Reads SAGE replay bytes held in memory through the reader.
inline bool readSage(ReplayContext& ctx, const std::string& file, unsigned options = 0) {
    MemoryReplaySource src(file);
    ReplayInput in{src, false};
    return ReadSageReplay(ctx, in, options);
}

}  // namespace vx::test
