#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::naming {

// The small text rules of replay names. Names are handled as code points so
// that positions count characters; letters and digits are ASCII only.

bool IsLetterOrDigit(char32_t c);
// Every occurrence of each character of chars removed.
std::u32string RemoveChars(std::u32string_view text, std::u32string_view chars);
// Every occurrence of a text removed (case-sensitive).
std::u32string RemoveAll(std::u32string_view text, std::u32string_view what);

// Characters no file name may hold.
inline constexpr std::u32string_view kInvalidFileNameChars = U"\\/:*?\"<>|";
// Characters that end a clan tag at the front of a name or start one at its end.
inline constexpr std::u32string_view kTagSeparators = U"]|'^_-}~`";

// "Alpha{2}" gives "Alpha": a name longer than three characters loses a final
// "{digit}".
std::u32string CurlyDigitCleanup(std::u32string name);
// One leading bracket-like character and one trailing one removed.
std::u32string TagCleanup(std::u32string tag);
// The entry of a clan list that a name carries, tried from the last entry to
// the first: an entry ending in a non-alphanumeric character at the front of
// a longer name, or one starting with such a character at its end.
std::optional<std::size_t> MatchClanList(const std::vector<std::string>& list, std::u32string_view name);

}  // namespace vx::naming
