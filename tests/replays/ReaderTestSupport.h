#pragma once

#include <string>

#include "replays/ReplaySource.h"
#include "support/ReadingContext.h"

namespace vx::test {

// Runs one reader over replay bytes held in memory, from an empty summary;
// ctx keeps what the read gave.
template <typename Reader>
ReadResult readWith(Reader reader, ReadingContext& ctx, const std::string& file,
                    unsigned options = 0, bool wide = false) {
    MemoryReplaySource src(file);
    ReplayInput in{src, wide};
    ReplayRead out;
    out.result = reader(ctx, in, options, out);
    return ctx.keep(out).result;
}

}  // namespace vx::test
