#pragma once

#include <string>
#include <string_view>

namespace vx {

// An identity as a dotted IPv4 address: its digits read in pairs from the
// left, each pair a hexadecimal number written in decimal (0A1B2C3D gives
// 10.27.44.61). With pad, a UID shorter than eight digits gets leading zeros
// first. Pairs that are not hexadecimal give an empty text.
std::string UidToDottedAddress(std::string_view uid, bool pad = true);

}  // namespace vx
