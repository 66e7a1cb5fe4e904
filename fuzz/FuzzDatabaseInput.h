#pragma once

// One fuzz input read as a player database file: loaded as each type,
// written back and read again, and imported. Shared by the libFuzzer target
// and the test that replays saved inputs. Returns false when a file the
// program wrote could not be read back.
#include <string>

#include "databases/DatabaseXml.h"

namespace vx::fuzz {

inline bool readDatabaseInput(const std::string& bytes) {
    for (DbType type : kDbTypes) {
        XmlReadResult read = ParseDatabaseXml(bytes, type);
        if (!read) continue;
        DatabaseTable table(type);
        table.assign(std::move(read.rows));
        if (!ParseDatabaseXml(FormatDatabaseXml(table), type)) return false;
    }
    ParseImportXml(bytes);
    return true;
}

}  // namespace vx::fuzz
