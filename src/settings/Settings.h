#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "core/IniFile.h"
#include "settings/DateTime.h"
#include "settings/SettingKeys.h"

namespace vx {

// The settings store "Options.ini" with typed keys. Every call goes to the
// file; a value that does not parse as its type reads as the key's default.
class Settings final {
public:
    // programFolder ends with a separator; it prefixes the default sound files.
    Settings(std::filesystem::path iniFile, std::string programFolder);

    bool get(const BoolKey& key) const;
    int get(const IntKey& key) const;
    std::string get(const TextKey& key) const;
    std::string get(const SoundKey& key) const;
    // nullopt stands for "never" (also when missing or not a date).
    std::optional<DateTime> get(const DateTimeKey& key) const;

    // Each returns false when the file could not be written (see lastError).
    bool set(const BoolKey& key, bool value);
    bool set(const IntKey& key, int value);
    bool set(const TextKey& key, std::string_view value);
    bool set(const SoundKey& key, std::string_view file);
    bool set(const DateTimeKey& key, const std::optional<DateTime>& value);

    const std::string& programFolder() const { return m_programFolder; }
    IniFile& file() { return m_ini; }
    const IniFile& file() const { return m_ini; }
    const std::string& lastError() const { return m_ini.lastError(); }

    // The integer rules of the store: decimal with a sign, or hex written
    // "0x1F" or "$1F"; nullopt when the text is none of these or out of range.
    static std::optional<int> parseInteger(std::string_view text);

private:
    IniFile m_ini;
    std::string m_programFolder;
};

}  // namespace vx
