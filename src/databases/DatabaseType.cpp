/*
 * Gives each list type its root-element and file name, its tab caption and its highlight colour,
 * and tests whether text is a hexadecimal identity that fits 64 bits and is not zero.
 */
#include "databases/DatabaseType.h"

namespace vx {

std::string_view DbTypeName(DbType type) {
    switch (type) {
        case DbType::Uid:
            return "UID";
        case DbType::MapHacker:
            return "MH";
        case DbType::Special:
            // Special leaves the switch for the shared return below, which also answers any value
            // outside the listed cases.
            break;
    }
    return "SPEC";
}

std::string_view DbTypeCaption(DbType type) {
    switch (type) {
        case DbType::Uid:
            return "UID";
        case DbType::MapHacker:
            return "Map Hackers";
        case DbType::Special:
            break;
    }
    return "Special";
}

std::uint32_t DbTypeColour(DbType type) {
    switch (type) {
        case DbType::Uid:
            return 0xBBFFBB;
        case DbType::MapHacker:
            return 0xB9C1FD;
        case DbType::Special:
            break;
    }
    return 0xD5FFFF;
}

bool IsHexText(std::string_view s) {
    if (s.empty()) return false;
    std::size_t significant = 0;
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
        // The count starts at the first nonzero digit: "0001F" counts 2, so any number of leading
        // zeros is allowed.
        if (significant > 0 || c != '0') ++significant;
    }
    // Leading zeros aside, at most 16 digits fit in 64 bits.
    return significant <= 16;
}

bool IsValidUid(std::string_view uid) {
    // All-zero text such as "000" passes the hex test but has no character other than '0', so it
    // is refused.
    return IsHexText(uid) && uid.find_first_not_of('0') != std::string_view::npos;
}

}  // namespace vx
