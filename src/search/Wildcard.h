#pragma once

#include <string_view>

namespace vx {

// Whether text matches pattern as a whole: "*" any run of characters (also
// none), "?" exactly one character, anything else itself. Works on code
// points and never backtracks more than once per star, so patterns such as
// "*a*a*a*a*b" stay fast on any text.
bool WildcardMatch(std::u32string_view pattern, std::u32string_view text);

}  // namespace vx
