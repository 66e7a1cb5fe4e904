/*
 * Text-to-number conversions that accept only a complete number. parseInt64 does the digit scan,
 * parseInt narrows its result to 32 bits, and parseIntOr supplies a fallback. parseDouble relies
 * on std::from_chars, and toHex on snprintf.
 */
#include "core/Numbers.h"

#include <charconv>
#include <cstdio>
#include <limits>

namespace vx::numbers {

std::optional<std::int64_t> parseInt64(std::string_view s) {
    if (s.empty()) return std::nullopt;
    bool negative = false;
    std::size_t i = 0;
    if (s[0] == '+' || s[0] == '-') {
        negative = s[0] == '-';
        i = 1;
    }
    if (i >= s.size()) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // The bound is 2^63, one past INT64_MAX, so the magnitude of INT64_MIN passes here; the
        // positive case is checked after the loop.
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1) {
            return std::nullopt;
        }
    }
    if (!negative && value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return std::nullopt;
    }
    // Negation happens in unsigned arithmetic, so a magnitude of 2^63 becomes INT64_MIN without
    // signed overflow.
    return negative ? static_cast<std::int64_t>(0 - value) : static_cast<std::int64_t>(value);
}

std::optional<std::int32_t> parseInt(std::string_view s) {
    const auto v = parseInt64(s);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
        *v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

std::int32_t parseIntOr(std::string_view s, std::int32_t fallback) {
    return parseInt(s).value_or(fallback);
}

std::optional<double> parseDouble(std::string_view s) {
    if (s.empty()) return std::nullopt;
    double v = 0;
    const auto* first = s.data();
    // from_chars rejects a leading '+', so it is skipped here; a '-' is left for from_chars.
    if (*first == '+') ++first;
    const auto [ptr, ec] = std::from_chars(first, s.data() + s.size(), v);
    // Any trailing character after the number makes the whole text fail.
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

std::string toHex(std::uint32_t v, int minDigits) {
    char buf[16];
    // %0*X zero-pads to minDigits, so toHex(255, 4) gives "00FF".
    std::snprintf(buf, sizeof buf, "%0*X", minDigits, v);
    return buf;
}

}  // namespace vx::numbers
