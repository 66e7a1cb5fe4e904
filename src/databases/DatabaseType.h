#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "replays/DbType.h"

namespace vx {

inline constexpr int kDbTypeCount = 3;
inline constexpr std::array<DbType, kDbTypeCount> kDbTypes = {DbType::Uid, DbType::MapHacker,
                                                              DbType::Special};

// Colours are 0x00BBGGRR values; kNoColour leaves a cell as it is.
inline constexpr std::uint32_t kNoColour = 0x1FFFFFFF;

// "UID", "MH", "SPEC": the root element and file name of the type.
std::string_view DbTypeName(DbType type);
// The Database window's tab caption: "UID", "Map Hackers", "Special".
std::string_view DbTypeCaption(DbType type);
// The highlight colour of rows the updates add.
std::uint32_t DbTypeColour(DbType type);
inline int DbTypeIndex(DbType type) { return static_cast<int>(type); }

// Hexadecimal text: one or more hexadecimal digits of either case, nothing else.
bool IsHexText(std::string_view s);

// An identity the databases accept: hexadecimal text (either case, nothing
// else) whose value fits in 64 bits and is not zero.
bool IsValidUid(std::string_view uid);

}  // namespace vx
