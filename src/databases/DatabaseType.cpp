#include "databases/DatabaseType.h"

namespace vx {

std::string_view DbTypeName(DbType type) {
    switch (type) {
        case DbType::Uid:
            return "UID";
        case DbType::MapHacker:
            return "MH";
        case DbType::Special:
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
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    }
    return true;
}

bool IsValidUid(std::string_view uid) {
    if (uid.empty()) return false;
    std::size_t significant = 0;
    bool nonZero = false;
    for (char c : uid) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit) return false;
        if (c != '0') nonZero = true;
        if (nonZero) ++significant;
    }
    return nonZero && significant <= 16;
}

}  // namespace vx
