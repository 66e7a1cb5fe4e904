#pragma once

#include <string>
#include <string_view>

#include "replays/ReadResult.h"
#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;
struct ReplayRead;

// Reads a Generals, Zero Hour, C&C3, BFME, BFME2 or RotWK replay into out.
ReadResult ReadSageReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                          ReplayRead& out);

// The same on a head already read (the first 1600 bytes); input is read again
// only for the last 31 bytes that hold the C&C3 game length.
ReadResult SummariseSageHead(const ReplayContext& ctx, std::string head, unsigned options,
                             ReplayInput& input, ReplayRead& out);

}  // namespace vx
