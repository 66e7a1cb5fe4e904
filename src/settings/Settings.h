#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/IniFile.h"
#include "settings/DateTime.h"
#include "settings/SettingKeys.h"

namespace vx {

// The settings store "Options.ini" with typed keys; a value that does not
// parse as its type reads as the key's default. By default every call goes
// to the file (the command-line tool, short-lived). Batched, the store is
// read once and kept in memory: changes collect there and reach the file in
// one atomic replace at flush(), which the owner asks for at most once per
// event (setBatched's schedule) and at the end. A value set to what it was
// changes nothing. Only the thread that owns the store touches it.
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

    // Whether the key is there at all.
    bool has(std::string_view section, std::string_view key) const;

    // Batched from now on: the file is read once; each change calls schedule
    // (once until the next flush) so that the owner flushes soon.
    void setBatched(std::function<void()> schedule);
    // While held, changes ask for no flush (the start-up collects its
    // changes into one write); releasing asks for one when something changed.
    void holdFlushes(bool hold);
    // Writes what changed since the last flush in one step; false when the
    // file could not be written (see lastError). Does nothing when nothing changed.
    bool flush();
    bool dirty() const { return m_dirty; }
    // How often the file was replaced (for tests and diagnostics).
    int fileWrites() const { return m_writes; }

    const std::string& programFolder() const { return m_programFolder; }
    const std::filesystem::path& path() const { return m_ini.path(); }
    const std::string& lastError() const { return m_error.empty() ? m_ini.lastError() : m_error; }

    // The integer rules of the store: decimal with a sign, or hex written
    // "0x1F" or "$1F"; nullopt when the text is none of these or out of range.
    static std::optional<int> parseInteger(std::string_view text);

private:
    std::optional<std::string> read(std::string_view section, std::string_view key) const;
    bool write(std::string_view section, std::string_view key, std::string_view value);
    const IniDocument& document() const;

    IniFile m_ini;
    std::string m_programFolder;
    bool m_batched = false;
    mutable std::optional<IniDocument> m_document;  // batched: the file as read, with the changes since
    bool m_dirty = false;
    bool m_scheduled = false;
    bool m_held = false;
    std::function<void()> m_schedule;
    int m_writes = 0;
    std::string m_error;
};

}  // namespace vx
