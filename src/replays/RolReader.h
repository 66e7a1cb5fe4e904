#pragma once

#include "replays/ReplayInput.h"

namespace vx {

struct ReplayContext;

// Rise of Legends recordings: ".rec" files that begin with an XML-like text
// header. Returns true when the file is not one.
bool ReadRolReplay(ReplayContext& ctx, ReplayInput& input, unsigned options);

// The value of attribute name="value" in a header line: the text two
// characters after the name up to the next double quote ("" when missing).
std::string RolAttribute(std::string_view line, std::string_view name);

}  // namespace vx
