/*
 * Implements the program's text helpers over UTF-8 strings: ASCII-only case folding and
 * comparison, code-point counting and slicing, validation, conversion among Windows-1252, UTF-16,
 * UTF-32 and UTF-8, trimming, and hex and percent encoding. sequenceLength is the shared step for
 * walking UTF-8: it returns the length of a lead byte plus its continuation bytes, or 1 for
 * anything else. Every walker therefore advances by at least one byte and never runs past the end.
 * Conversions toward UTF-8 all finish through appendUtf8; toAnsi goes through toUtf16, which goes
 * through toUtf32.
 */
#include "core/Text.h"

#include <array>

namespace vx::text {

// Only 'a'..'z' change; bytes of multi-byte UTF-8 sequences never fall in that range and pass
// through unchanged.
char asciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char asciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char32_t asciiUpper(char32_t c) {
    return (c >= U'a' && c <= U'z') ? c - (U'a' - U'A') : c;
}

std::u32string toUpper(std::u32string_view s) {
    std::u32string out(s);
    for (char32_t& c : out) c = asciiUpper(c);
    return out;
}

bool iequals(std::u32string_view a, std::u32string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i])) return false;
    }
    return true;
}

std::string toUpper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = asciiLower(c);
    return out;
}

// Folds to lower case where the code-point version folds to upper; because only ASCII letters
// change, both give the same answer.
bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i])) return false;
    }
    return true;
}

bool istartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && iequals(s.substr(0, prefix.size()), prefix);
}

std::size_t ifind(std::string_view haystack, std::string_view needle, std::size_t from) {
    // An empty needle matches at from itself while from is within the string, as
    // std::string_view::find does; example: haystack "abc" with from 3 gives 3, with from 4 gives
    // npos.
    if (needle.empty()) return from <= haystack.size() ? from : std::string_view::npos;
    if (haystack.size() < needle.size()) return std::string_view::npos;
    // Tries each start from from on until the needle would run past the end; a from beyond the end
    // runs no iteration and gives npos.
    for (std::size_t i = from; i + needle.size() <= haystack.size(); ++i) {
        if (iequals(haystack.substr(i, needle.size()), needle)) return i;
    }
    return std::string_view::npos;
}

namespace {

// Length of the UTF-8 sequence starting at s[i], or 1 for a malformed byte.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    // 0xC0, 0xC1 and 0xF5..0xFF are never taken as leads, so they count as one-byte sequences,
    // like stray continuation bytes.
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
    } else {
        return 1;
    }
    // A sequence cut off by the end of the string counts as one stray byte, so the next call
    // starts at the following byte.
    if (i + len > s.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 1;
    }
    return len;
}

}  // namespace

std::size_t charCount(std::string_view utf8) {
    std::size_t n = 0;
    // Example: 'a' followed by C3 A9 gives 2; a lone 0xFF byte counts as one.
    for (std::size_t i = 0; i < utf8.size(); i += sequenceLength(utf8, i)) ++n;
    return n;
}

std::size_t byteLengthOfChars(std::string_view utf8, std::size_t n) {
    // Every character takes at least one byte: a text of n bytes or fewer fits.
    if (utf8.size() <= n) return utf8.size();
    std::size_t i = 0;
    // Sequence lengths are checked against the end, so i never passes the string's size and never
    // lands inside a sequence.
    while (n > 0 && i < utf8.size()) {
        i += sequenceLength(utf8, i);
        --n;
    }
    return i;
}

std::string leftChars(std::string_view utf8, std::size_t maxChars) {
    return std::string(utf8.substr(0, byteLengthOfChars(utf8, maxChars)));
}

// When n is at least the code-point count, byteLengthOfChars returns the full size and the result
// is empty.
std::string dropChars(std::string_view utf8, std::size_t n) {
    return std::string(utf8.substr(byteLengthOfChars(utf8, n)));
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = sequenceLength(s, i);
        // For a byte of 0x80 or above, len 1 means a bad lead, a truncated sequence or a missing
        // continuation byte; since len is at least 2 after this, s[i + 1] below exists.
        if (len == 1) return false;
        // Reject overlong three/four byte forms and surrogates.
        const auto b1 = static_cast<unsigned char>(s[i + 1]);
        // Example: E0 80 80 would encode U+0000 in three bytes, ED A0 80 would be the surrogate
        // U+D800, and F4 90 .. would go above U+10FFFF.
        if (b == 0xE0 && b1 < 0xA0) return false;
        if (b == 0xED && b1 >= 0xA0) return false;
        if (b == 0xF0 && b1 < 0x90) return false;
        if (b == 0xF4 && b1 >= 0x90) return false;
        i += len;
    }
    return true;
}

namespace {

// Windows-1252 code points for bytes 0x80..0x9F (0 where the page has none;
// those bytes map to the C1 control of the same value).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

void appendUtf8(std::string& out, char32_t cp) {
    // The byte count follows cp's magnitude: U+00E9 is below 0x800, so it becomes 0xC0|3 and
    // 0x80|0x29, that is C3 A9.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string fromAnsi(std::string_view bytes) {
    bool ascii = true;
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // An all-ASCII or valid UTF-8 input is returned unchanged; only otherwise is every byte
    // decoded as Windows-1252, so text that is already UTF-8 is never decoded twice.
    if (ascii || isValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out.push_back(c);
        } else if (b < 0xA0) {
            const char16_t cp = kCp1252High[b - 0x80];
            appendUtf8(out, cp != 0 ? cp : b);
        } else {
            // Bytes 0xA0..0xFF equal their code points in Windows-1252, so they are encoded
            // directly.
            appendUtf8(out, b);
        }
    }
    return out;
}

std::string toAnsi(std::string_view utf8) {
    // Works on UTF-16 units, so a character above U+FFFF becomes two surrogate units and therefore
    // two '?' bytes.
    const std::u16string units = toUtf16(utf8);
    std::string out;
    out.reserve(units.size());
    for (char16_t u : units) {
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        char mapped = '?';
        // Linear search over the 32 entries; the index k gives back the byte 0x80 + k.
        for (std::size_t k = 0; k < kCp1252High.size(); ++k) {
            if (kCp1252High[k] == u) {
                mapped = static_cast<char>(0x80 + k);
                break;
            }
        }
        out.push_back(mapped);
    }
    return out;
}

namespace {

// UTF-16 code units, given one by one, to UTF-8: surrogate pairs joined,
// unpaired surrogates as U+FFFD.
template <typename UnitAt>
void appendUtf16(std::string& out, std::size_t n, UnitAt unit) {
    for (std::size_t k = 0; k < n; ++k) {
        const char16_t u = unit(k);
        if (u < 0x80) {
            out.push_back(static_cast<char>(u));
        } else if (u >= 0xD800 && u <= 0xDBFF && k + 1 < n && unit(k + 1) >= 0xDC00 &&
                   unit(k + 1) <= 0xDFFF) {
            // Example: units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and k skips
            // the low unit.
            appendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) +
                                (unit(k + 1) - 0xDC00));
            ++k;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, u);
        }
    }
}

}  // namespace

std::string fromUtf16(std::u16string_view units) {
    std::string out;
    out.reserve(units.size());
    appendUtf16(out, units.size(), [units](std::size_t k) { return units[k]; });
    return out;
}

std::string fromUtf16LE(std::string_view bytes) {
    const std::size_t n = bytes.size() / 2;
    // Most texts in replays are plain ASCII: narrow them in one pass.
    bool ascii = true;
    for (std::size_t k = 0; k < n && ascii; ++k) {
        // A unit counts as ASCII when its low byte is below 0x80 and its high byte is zero; the
        // first other unit ends the scan.
        ascii = static_cast<unsigned char>(bytes[2 * k]) < 0x80 && bytes[2 * k + 1] == 0;
    }
    std::string out;
    if (ascii) {
        out.resize(n);
        // In the ASCII case each unit's low byte is the character, so the output is exactly n
        // bytes.
        for (std::size_t k = 0; k < n; ++k) out[k] = bytes[2 * k];
        return out;
    }
    out.reserve(n * 2);
    appendUtf16(out, n, [bytes](std::size_t k) {
        // Low byte first: the bytes 41 00 give the unit 0x0041.
        return static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                     (static_cast<unsigned char>(bytes[2 * k + 1]) << 8));
    });
    return out;
}

std::u32string toUtf32(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t len = sequenceLength(utf8, i);
        const auto b = static_cast<unsigned char>(utf8[i]);
        char32_t cp = 0;
        if (len == 1) {
            // One byte is either ASCII or a stray byte; example: 'a' then 0xFF gives 'a' and
            // U+FFFD.
            cp = b < 0x80 ? b : 0xFFFD;
        } else if (len == 2) {
            // Example: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
            cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
        } else if (len == 3) {
            cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu);
        } else {
            cp = ((b & 0x07u) << 18) | ((static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12) |
                 ((static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

std::string fromUtf32(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) appendUtf8(out, cp);
    return out;
}

std::u16string toUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (char32_t cp : toUtf32(utf8)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // Example: U+1F600 minus 0x10000 is 0xF600; 0xD800 + (0xF600 >> 10) = 0xD83D and
            // 0xDC00 + 0x200 = 0xDE00.
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

namespace {
bool isTrimmed(char c) {
    // Bytes of UTF-8 sequences are 0x80 or more as unsigned, so trimming never cuts into a
    // character.
    return static_cast<unsigned char>(c) <= 0x20;
}
}  // namespace

std::string trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && isTrimmed(s[b])) ++b;
    return std::string(s.substr(b));
}

std::string trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && isTrimmed(s[e - 1])) --e;
    return std::string(s.substr(0, e));
}

std::string trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && isTrimmed(s[b])) ++b;
    while (e > b && isTrimmed(s[e - 1])) --e;
    // b stops at or before e, so an all-blank string gives b == e and an empty result.
    return std::string(s.substr(b, e - b));
}

std::string hexByte(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Example: 0x3A gives "3A".
    return std::string{kDigits[b >> 4], kDigits[b & 0xF]};
}

std::string percentEncode(std::string_view s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size());
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

}  // namespace vx::text
