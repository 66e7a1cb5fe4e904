#pragma once

#include <string>

#include "replays/ReplayContext.h"
#include "replays/ReplaySource.h"

namespace vx::test {

// Runs one reader over replay bytes held in memory.
template <typename Reader>
bool readWith(Reader reader, ReplayContext& ctx, const std::string& file, unsigned options = 0,
              bool wide = false) {
    MemoryReplaySource src(file);
    ReplayInput in{src, wide};
    return reader(ctx, in, options);
}

}  // namespace vx::test
