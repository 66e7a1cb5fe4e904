#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "replays/ReplayRead.h"

namespace vx {

// A read replay as bytes for the library's index, and back: every field of
// the read, so what the index hands out is what a fresh read gives.
std::string EncodeRead(const ReplayRead& read);
// nullopt when the bytes are not a read this codec wrote.
std::optional<ReplayRead> DecodeRead(std::string_view bytes);
// The same into a read that is there already (its strings' room is used
// again); false, and the read left in any state, for bytes that are not one.
bool DecodeReadInto(std::string_view bytes, ReplayRead& read);

}  // namespace vx
