#pragma once

#include <string>

#include "replays/ReplaySource.h"
#include "replays/SageReader.h"
#include "support/ReadingContext.h"

namespace vx::test {

// Reads SAGE replay bytes held in memory through the reader, from an empty
// summary; ctx keeps what the read gave.
inline ReadResult readSage(ReadingContext& ctx, const std::string& file, unsigned options = 0) {
    MemoryReplaySource src(file);
    ReplayInput in{src, false};
    ReplayRead out;
    out.result = ReadSageReplay(ctx, in, options, out);
    return ctx.keep(out).result;
}

}  // namespace vx::test
