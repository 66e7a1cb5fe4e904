#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Number conversions with the program's rules: a text is a number only when
// all of it is one (optional sign, decimal digits) and it fits 32 bits.
namespace vx::numbers {

std::optional<std::int32_t> parseInt(std::string_view s);
std::int32_t parseIntOr(std::string_view s, std::int32_t fallback);
std::optional<std::int64_t> parseInt64(std::string_view s);
std::optional<double> parseDouble(std::string_view s);

// Hex digits of v in upper case, at least minDigits long.
std::string toHex(std::uint32_t v, int minDigits);

}  // namespace vx::numbers
