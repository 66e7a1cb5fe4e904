#pragma once

namespace vx::files {

// Names of the files and folders the program keeps in its program folder.
inline constexpr const char* kOptions = "Options.ini";
inline constexpr const char* kLog = "Log.txt";
inline constexpr const char* kAllowedClans = "Allowed Clans.ini";
inline constexpr const char* kForbiddenClans = "Forbidden Clans.ini";
inline constexpr const char* kMods = "mods.ini";
inline constexpr const char* kAdditionalCmd = "AdditionalCmd.bat";
inline constexpr const char* kDatabases = "Databases";
inline constexpr const char* kNewDatabases = "new_Databases";
inline constexpr const char* kMaps = "maps";
inline constexpr const char* kPlugins = "plugins";
inline constexpr const char* kUpdates = "Updates";
// Held by whoever writes the player databases (the program for its whole run).
inline constexpr const char* kDatabaseLock = "Vantrix.lock";

}  // namespace vx::files
