/*
 * Reads and writes the typed keys of the settings store, either straight through the ini file or,
 * once batched, through one in-memory document that is loaded on first read. Each change to that
 * document marks it dirty and calls the owner's schedule callback once; flush saves the whole
 * document and clears both flags. Both paths skip a write whose value already reads back the same.
 */
#include "settings/Settings.h"

#include <limits>

#include "core/Numbers.h"
#include "core/Text.h"

namespace vx {

Settings::Settings(std::filesystem::path iniFile, std::string programFolder)
    : m_ini(std::move(iniFile)), m_programFolder(std::move(programFolder)) {}

std::optional<int> Settings::parseInteger(std::string_view raw) {
    const std::string t = text::trim(raw);
    std::string_view digits = t;
    bool hex = false;
    // A prefix needs at least one digit after it: "$1F" leaves the digits "1F" as hex, giving
    // 1*16+15 = 31. Any other text goes to the decimal parser.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        hex = true;
    } else if (digits.size() > 1 && digits[0] == '$') {
        digits.remove_prefix(1);
        hex = true;
    }
    if (!hex) return numbers::parseInt(digits);
    // More than eight hex digits cannot fit in 32 bits, so they read as nullopt.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    std::uint32_t v = 0;
    for (char c : digits) {
        int d = 0;
        if (c >= '0' && c <= '9') {
            d = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            d = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            d = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    return static_cast<int>(v);
}

void Settings::setBatched(std::function<void()> schedule) {
    m_batched = true;
    m_schedule = std::move(schedule);
    // Dropped so that the next read loads the file afresh into the batched document.
    m_document.reset();
}

const IniDocument& Settings::document() const {
    if (!m_document) m_document = m_ini.load();
    return *m_document;
}

std::optional<std::string> Settings::read(std::string_view section, std::string_view key) const {
    return m_batched ? document().read(section, key) : m_ini.read(section, key);
}

bool Settings::write(std::string_view section, std::string_view key, std::string_view value) {
    if (!m_batched) {
        const auto before = m_ini.read(section, key);
        // An unchanged value writes nothing and still counts as success, so m_writes counts only
        // real file writes.
        if (before && *before == value) return true;
        const bool ok = m_ini.write(section, key, value);
        if (ok) ++m_writes;
        return ok;
    }
    // Loads the document if it is not loaded yet, since m_document is dereferenced below.
    document();
    // Values are kept on one line; what reads back the same changes nothing.
    IniDocument probe;
    // A fresh document stores the value the way this one would, so comparing the two reads tells
    // whether the write would change anything.
    probe.write(section, key, value);
    if (document().read(section, key) == probe.read(section, key)) return true;
    m_document->write(section, key, value);
    m_dirty = true;
    if (!m_scheduled && !m_held && m_schedule) {
        m_scheduled = true;
        m_schedule();
    }
    return true;
}

void Settings::holdFlushes(bool hold) {
    m_held = hold;
    if (!hold && m_dirty && !m_scheduled && m_schedule) {
        m_scheduled = true;
        m_schedule();
    }
}

bool Settings::flush() {
    // Cleared first so that the next change asks for a flush again, even when this flush fails or
    // has nothing to save.
    m_scheduled = false;
    if (!m_batched || !m_dirty) return true;
    if (!m_ini.save(*m_document)) {
        m_error = m_ini.lastError();
        // On failure the changes stay in memory and stay dirty, so the next flush tries them
        // again.
        return false;
    }
    m_error.clear();
    m_dirty = false;
    ++m_writes;
    return true;
}

bool Settings::has(std::string_view section, std::string_view key) const {
    return read(section, key).has_value();
}

bool Settings::get(const BoolKey& key) const {
    const auto text = read(key.section, key.name);
    if (!text) return key.fallback;
    const auto v = parseInteger(*text);
    // Any non-zero integer reads as true; text that is not an integer gives the fallback.
    return v ? *v != 0 : key.fallback;
}

int Settings::get(const IntKey& key) const {
    const auto text = read(key.section, key.name);
    if (!text) return key.fallback;
    return parseInteger(*text).value_or(key.fallback);
}

std::string Settings::get(const TextKey& key) const {
    return read(key.section, key.name).value_or(key.fallback);
}

std::string Settings::get(const SoundKey& key) const {
    // A missing sound reads as the program folder, which ends with a separator, followed by the
    // key's file name.
    return read(key.section, key.name).value_or(m_programFolder + key.fileName);
}

std::optional<DateTime> Settings::get(const DateTimeKey& key) const {
    const auto text = read(key.section, key.name);
    if (!text) return std::nullopt;
    return DateTime::parse(*text);
}

bool Settings::set(const BoolKey& key, bool value) {
    return write(key.section, key.name, value ? "1" : "0");
}

bool Settings::set(const IntKey& key, int value) {
    return write(key.section, key.name, std::to_string(value));
}

bool Settings::set(const TextKey& key, std::string_view value) {
    return write(key.section, key.name, value);
}

bool Settings::set(const SoundKey& key, std::string_view file) {
    return write(key.section, key.name, file);
}

bool Settings::set(const DateTimeKey& key, const std::optional<DateTime>& value) {
    return write(key.section, key.name, value ? value->toText() : std::string("0"));
}

}  // namespace vx
