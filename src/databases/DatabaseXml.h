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

// The steps of a database save, in order, for tests that stop a save there.
enum class SaveStep { TemporaryWritten, BackupLinked, BackupReplaced, FileReplaced };
using SaveStepHook = std::function<void(SaveStep)>;

// Writes a database file keeping its previous version as the backup. The new
// content is written and flushed under a temporary name first; then, when
// refreshBackup is set and the file exists, the file is linked (or copied)
// under a temporary backup name that is renamed over the backup; last, the
// new file is renamed over the old one. Every replacement is one rename, so
// a crash at any moment leaves the file complete (old or new) and the backup
// complete. Without refreshBackup the backup is left as it is (it may be the
// last complete copy). Returns an error text, empty on success; a failure
// leaves the file as it was.
std::string WriteDatabaseFile(const std::filesystem::path& file, const std::filesystem::path& backup,
                              const std::string& bytes, bool refreshBackup, const SaveStepHook& step = {});

}  // namespace vx
