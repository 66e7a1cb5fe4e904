/*
 * Converts a UID of hexadecimal digits into a dotted decimal address, reading only its first eight
 * characters as four two-digit pairs. For example, "ABC" is padded to "00000ABC" and gives
 * 0.0.10.188.
 */
#include "databases/UidAddress.h"

namespace vx {

std::string UidToDottedAddress(std::string_view uid, bool pad) {
    std::string digits(uid);
    if (pad && digits.size() < 8) digits.insert(std::size_t{0}, 8 - digits.size(), '0');
    // Without pad, a short UID gives an empty text.
    if (digits.size() < 8) return {};
    std::string out;
    for (int pair = 0; pair < 4; ++pair) {
        int value = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = digits[static_cast<std::size_t>(pair * 2 + k)];
            int d = -1;
            if (c >= '0' && c <= '9') d = c - '0';
            if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            if (d < 0) return {};
            value = value * 16 + d;
        }
        if (pair > 0) out.push_back('.');
        out += std::to_string(value);
    }
    return out;
}

}  // namespace vx
