/*
 * Ties an INI file path to IniDocument. Each call loads the whole file into a fresh document and
 * works on it; changes are written back through ReplaceFileAtomically. Nothing but the path and
 * the last write error is kept between calls, so each call works on the file's contents as they
 * are at that moment.
 */
#include "core/IniFile.h"

#include "core/RegularFile.h"

namespace vx {

IniDocument IniFile::load() const {
    // Only a regular file is read, and opening never waits (a pipe standing
    // at the file's name reads as a missing file).
    const RegularFileRead file = ReadRegularFile(m_path);
    return file.ok ? IniDocument(file.bytes) : IniDocument();
}

bool IniFile::save(const IniDocument& document) {
    m_error.clear();
    std::error_code ec;
    // Missing parent folders are created first. An error here stays in ec; the write that follows
    // decides the result.
    if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), ec);
    const std::string why = ReplaceFileAtomically(m_path, document.text());
    if (!why.empty()) {
        m_error = "Cannot write " + m_path.string() + ": " + why;
        return false;
    }
    return true;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    return load().read(section, key);
}

std::optional<std::string> IniFile::readText(std::string_view text, std::string_view section, std::string_view key) {
    return IniDocument(text).read(section, key);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view fallback) const {
    return read(section, key).value_or(std::string(fallback));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    IniDocument document = load();
    document.write(section, key, value);
    return save(document);
}

bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    IniDocument document = load();
    // When nothing was removed, the file is not rewritten and the call returns true.
    return !document.eraseKey(section, key) || save(document);
}

bool IniFile::eraseSection(std::string_view section) {
    IniDocument document = load();
    return !document.eraseSection(section) || save(document);
}

std::vector<std::string> IniFile::sections() const {
    return load().sections();
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    return load().keys(section);
}

}  // namespace vx
