#pragma once

#include <filesystem>
#include <string>

#include "core/WorkControl.h"

namespace vx {

class PlayerDatabases;
struct XmlImportRecords;

// Adds the names of a database XML file (its type from its root element) to
// the game's table of that type through the add rule, player slot 2 of the
// summary carrying each name and UID; the summary is restored afterwards.
// Returns the rows added, or -1 when the file is missing, the game is not
// ticked in Options or the file is of no known type.
int ImportDatabaseXml(PlayerDatabases& store, const std::filesystem::path& file, int game, const std::string& label,
                      WorkControl& work = NoWork());
// The same for records already read; source names them in the error message.
// A cancel stops between records (what was added stays).
int ImportDatabaseRecords(PlayerDatabases& store, const XmlImportRecords& parsed, int game, const std::string& label,
                          const std::string& source, WorkControl& work = NoWork());

// Adds "name<TAB>UID" lines to the game's map-hacker list (a line without a
// TAB takes the previous UID). Bypasses the add rule. Returns the rows added;
// errorOut receives a message when the file cannot be read.
int ImportMapHackerText(PlayerDatabases& store, const std::filesystem::path& file, int game, std::string* errorOut = nullptr);

}  // namespace vx
