#pragma once

#include "replays/ReadResult.h"
#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;
struct ReplayRead;

// Rise of Legends recordings: ".rec" files that begin with an XML-like text
// header.
ReadResult ReadRolReplay(const ReplayContext& ctx, ReplayInput& input, unsigned options,
                         ReplayRead& out);

// The value of attribute name="value" in a header line: the text two
// characters after the name up to the next double quote ("" when missing).
std::string RolAttribute(std::string_view line, std::string_view name);

}  // namespace vx
