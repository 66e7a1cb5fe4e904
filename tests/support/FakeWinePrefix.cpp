/*
 * Builds a throwaway Wine prefix inside a temporary directory for platform tests. The constructor
 * lays out drive_c, a dosdevices/c: symlink and a home folder, fills the environment table with
 * paths pointing there, and writes the registry files at once. machineValue and userValue only
 * record values in memory, so writeRegistry must be called again before the values reach
 * system.reg and user.reg. driveFile and driveFolder create items directly under drive_c.
 */
#include "support/FakeWinePrefix.h"

#include <fstream>

namespace vx::test {

namespace fs = std::filesystem;

namespace {

// Backslashes and double quotes get a backslash in front, as the registry text format needs; a\b
// becomes a\\b.
std::string escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

void writeReg(const fs::path& file, const char* relative,
              const std::map<std::string, std::map<std::string, std::string>>& keys) {
    std::ofstream out(file, std::ios::binary);
    // relative names the root that every key path in this file is relative to.
    out << "WINE REGISTRY Version 2\n;; All keys relative to " << relative << "\n\n#arch=win64\n";
    for (const auto& [key, values] : keys) {
        out << "\n[" << escape(key) << "] 1700000000\n#time=1d9b0f5c3a1e2f0\n";
        for (const auto& [name, value] : values) {
            out << '"' << escape(name) << "\"=\"" << escape(value) << "\"\n";
        }
        // Every key also gets a fixed Flags dword after its string values.
        out << "\"Flags\"=dword:00000001\n";
    }
}

}  // namespace

// m_prefix is built from m_dir.path(), which works because m_dir is declared before m_prefix in
// the class; swapping those members would read an unconstructed TempDir.
FakeWinePrefix::FakeWinePrefix() : m_prefix(m_dir.path() / "wineprefix") {
    fs::create_directories(m_prefix / "drive_c" / "users" / "tester");
    fs::create_directories(m_prefix / "dosdevices");
    // A relative target, so the link resolves to this prefix's own drive_c wherever the temp
    // folder lives.
    fs::create_symlink("../drive_c", m_prefix / "dosdevices" / "c:");
    fs::create_directories(m_dir.path() / "home" / ".config");
    variables["WINEPREFIX"] = m_prefix.string();
    variables["HOME"] = (m_dir.path() / "home").string();
    variables["XDG_CONFIG_HOME"] = (m_dir.path() / "home" / ".config").string();
    variables["USER"] = "tester";
    writeRegistry();
}

void FakeWinePrefix::machineValue(const std::string& key, const std::string& name,
                                  const std::string& value) {
    m_machine[key][name] = value;
}

void FakeWinePrefix::userValue(const std::string& key, const std::string& name,
                               const std::string& value) {
    m_user[key][name] = value;
}

fs::path FakeWinePrefix::driveFile(const std::string& relative, const std::string& content) {
    const fs::path p = m_prefix / "drive_c" / relative;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
    return p;
}

void FakeWinePrefix::driveFolder(const std::string& relative) {
    fs::create_directories(m_prefix / "drive_c" / relative);
}

void FakeWinePrefix::writeRegistry() const {
    writeReg(m_prefix / "system.reg", "\\\\Machine", m_machine);
    writeReg(m_prefix / "user.reg", "\\\\User\\\\S-1-5-21-0-0-0-1000", m_user);
}

// Reads only the variables table, never the process environment; an unknown name gives nullopt.
std::optional<std::string> FakeWinePrefix::env(const std::string& name) const {
    const auto it = variables.find(name);
    if (it == variables.end()) return std::nullopt;
    return it->second;
}

}  // namespace vx::test
