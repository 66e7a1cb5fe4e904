#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Text helpers shared by every part of the program. Text is UTF-8 inside the
// program; "characters" below are Unicode code points, never bytes.
namespace vx::text {

// ASCII-only case folding: the one rule the program uses for "upper case" and
// for case-insensitive comparison.
char asciiUpper(char c);
char asciiLower(char c);
char32_t asciiUpper(char32_t c);
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
std::u32string toUpper(std::u32string_view s);
bool iequals(std::string_view a, std::string_view b);
bool iequals(std::u32string_view a, std::u32string_view b);
bool istartsWith(std::string_view s, std::string_view prefix);
// Position of the first case-insensitive occurrence of needle, or npos.
std::size_t ifind(std::string_view haystack, std::string_view needle, std::size_t from = 0);

// Number of code points in a UTF-8 string (a stray byte counts as one).
std::size_t charCount(std::string_view utf8);
// Byte length of the first n code points; never splits a sequence.
std::size_t byteLengthOfChars(std::string_view utf8, std::size_t n);
// The first maxChars code points of s.
std::string leftChars(std::string_view utf8, std::size_t maxChars);
// s without its first n code points.
std::string dropChars(std::string_view utf8, std::size_t n);

// Whether s is well-formed UTF-8.
bool isValidUtf8(std::string_view s);
// Text bytes from a file written in a Windows code page: kept as is when they
// already form valid UTF-8, otherwise decoded as Windows-1252.
std::string fromAnsi(std::string_view bytes);
// UTF-8 to Windows-1252 where possible ('?' for characters it lacks).
std::string toAnsi(std::string_view utf8);
// UTF-16 code units to UTF-8; unpaired surrogates become U+FFFD.
std::string fromUtf16(std::u16string_view units);
// UTF-16 little-endian bytes to UTF-8 (an odd trailing byte is ignored).
std::string fromUtf16LE(std::string_view bytes);
std::u16string toUtf16(std::string_view utf8);
// UTF-8 as code points and back (bad sequences read as U+FFFD).
std::u32string toUtf32(std::string_view utf8);
std::string fromUtf32(std::u32string_view text);
// Appends one code point as UTF-8.
void appendUtf8(std::string& out, char32_t cp);

// Spaces (and control characters up to 0x20) removed at both ends, as the
// Windows runtime's Trim does.
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

// Upper-case hex of a byte, two digits.
std::string hexByte(std::uint8_t b);
// Percent-encodes every byte outside the unreserved URL characters
// (letters, digits, "-._~"), for values put into addresses.
std::string percentEncode(std::string_view s);

}  // namespace vx::text
