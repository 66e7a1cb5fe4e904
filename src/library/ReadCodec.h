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

}  // namespace vx
