#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "databases/DatabaseTable.h"

namespace vx {

// What reading a database file gave.
struct XmlReadResult {
    enum class Status { Ok, Missing, WrongRoot, Damaged } status = Status::Ok;
    std::vector<DbRow> rows;  // in table order (head row, then " " aliases)
    int names = 0;            // names placed
    std::string failedUid;    // what was being read when the file turned out damaged
    std::string failedName;
    explicit operator bool() const { return status == Status::Ok; }
};

// Reads a database file of the given type: record blocks and names taken by
// position, names that are blank skipped, "-" for a special-list name without
// a description. Files declared in windows-1252 or ISO-8859-1 are converted.
XmlReadResult ReadDatabaseXml(const std::filesystem::path& file, DbType type);
// The same on bytes in memory.
XmlReadResult ParseDatabaseXml(std::string bytes, DbType type);

// The records of a file whose type is found from its root element ("UID",
// "MH" or "SPEC", tried in that order), for the imports: names are kept even
// when blank, and a "Desc" element without text gives an empty description.
struct XmlImportRecords {
    enum class Status { Ok, Missing, UnknownType, Damaged } status = Status::Ok;
    DbType type = DbType::Uid;
    struct Record {
        std::string uid;
        std::string name;
        std::string desc;
    };
    std::vector<Record> records;  // in file order, one per name
};
XmlImportRecords ReadImportXml(const std::filesystem::path& file);
XmlImportRecords ParseImportXml(std::string bytes);

// The document the save writes: blank names skipped, rows attached to the
// last valid head row, "ID%d"/"Plr%d"/"Desc" elements, " " for an empty
// description. UTF-8 with an XML declaration.
std::string FormatDatabaseXml(const DatabaseTable& table);

// Writes bytes to file safely: a temporary file is written and flushed first;
// then beforeReplace runs (the backup step) and the temporary file takes the
// file's place. A failure leaves the previous file untouched. Returns an error
// text, empty on success.
std::string WriteFileSafely(const std::filesystem::path& file, const std::string& bytes,
                            const std::function<void()>& beforeReplace);

}  // namespace vx
