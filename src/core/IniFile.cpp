#include "core/IniFile.h"

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

#include "core/Text.h"

namespace vx {

namespace {

struct LineInfo {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // raw value after '=', trimmed
};

LineInfo classify(std::string_view line) {
    LineInfo info;
    const std::string t = text::trim(line);
    if (t.empty() || t[0] == ';') return info;
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        info.kind = LineInfo::Kind::Section;
        info.name = text::trim(std::string_view(t).substr(1, close == std::string::npos
                                                                  ? std::string::npos
                                                                  : close - 1));
        return info;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string::npos) return info;
    info.kind = LineInfo::Kind::Key;
    info.name = text::trim(std::string_view(t).substr(0, eq));
    info.value = text::trim(std::string_view(t).substr(eq + 1));
    return info;
}

std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// Values live on one line: line breaks in a value become spaces.
std::string oneLine(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    return out;
}

}  // namespace

std::vector<std::string> IniFile::loadLines() const {
    std::vector<std::string> lines;
    std::ifstream in(m_path, std::ios::binary);
    if (!in) return lines;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool IniFile::saveLines(const std::vector<std::string>& lines) {
    m_error.clear();
    std::error_code ec;
    if (m_path.has_parent_path()) std::filesystem::create_directories(m_path.parent_path(), ec);
    const std::filesystem::path temp = m_path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) {
            m_error = "Cannot create " + temp.string();
            return false;
        }
        for (const std::string& l : lines) out << l << '\n';
        out.flush();
        if (!out) {
            m_error = "Cannot write " + temp.string();
            out.close();
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    std::filesystem::rename(temp, m_path, ec);
    if (ec) {
        m_error = "Cannot replace " + m_path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::optional<std::string> IniFile::read(std::string_view section, std::string_view key) const {
    return readLines(loadLines(), section, key);
}

std::optional<std::string> IniFile::readText(std::string_view text, std::string_view section, std::string_view key) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return readLines(lines, section, key);
}

std::optional<std::string> IniFile::readLines(const std::vector<std::string>& lines, std::string_view section,
                                              std::string_view key) {
    bool inSection = false;
    bool seenSection = false;
    for (const std::string& line : lines) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) {
            // Only the first section of a name counts.
            if (inSection) return std::nullopt;
            inSection = !seenSection && text::iequals(info.name, section);
            seenSection = seenSection || inSection;
        } else if (inSection && info.kind == LineInfo::Kind::Key && text::iequals(info.name, key)) {
            return unquote(info.value);
        }
    }
    return std::nullopt;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    return read(section, key).value_or(std::string(fallback));
}

bool IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
    std::vector<std::string> lines = loadLines();
    const std::string entry = std::string(key) + "=" + oneLine(value);
    std::size_t sectionAt = std::string::npos;
    std::size_t lastInSection = std::string::npos;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(lines[i]);
        if (info.kind == LineInfo::Kind::Section) {
            if (sectionAt != std::string::npos) break;
            if (text::iequals(info.name, section)) {
                sectionAt = i;
                lastInSection = i;
            }
        } else if (sectionAt != std::string::npos) {
            if (info.kind == LineInfo::Kind::Key && text::iequals(info.name, key)) {
                lines[i] = entry;
                return saveLines(lines);
            }
            if (info.kind != LineInfo::Kind::Other || !text::trim(lines[i]).empty()) {
                lastInSection = i;
            }
        }
    }
    if (sectionAt == std::string::npos) {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(entry);
    } else {
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(lastInSection + 1), entry);
    }
    return saveLines(lines);
}

bool IniFile::eraseKey(std::string_view section, std::string_view key) {
    std::vector<std::string> lines = loadLines();
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineInfo info = classify(lines[i]);
        if (info.kind == LineInfo::Kind::Section) {
            inSection = text::iequals(info.name, section);
        } else if (inSection && info.kind == LineInfo::Kind::Key && text::iequals(info.name, key)) {
            lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
            return saveLines(lines);
        }
    }
    return true;
}

bool IniFile::eraseSection(std::string_view section) {
    std::vector<std::string> lines = loadLines();
    std::vector<std::string> kept;
    bool dropping = false;
    for (const std::string& line : lines) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) dropping = text::iequals(info.name, section);
        if (!dropping) kept.push_back(line);
    }
    if (kept.size() == lines.size()) return true;
    return saveLines(kept);
}

std::vector<std::string> IniFile::sections() const {
    std::vector<std::string> out;
    for (const std::string& line : loadLines()) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) out.push_back(info.name);
    }
    return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
    std::vector<std::string> out;
    bool inSection = false;
    bool seenSection = false;
    for (const std::string& line : loadLines()) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) {
            if (inSection) break;
            inSection = !seenSection && text::iequals(info.name, section);
            seenSection = seenSection || inSection;
        } else if (inSection && info.kind == LineInfo::Kind::Key) {
            out.push_back(info.name);
        }
    }
    return out;
}

}  // namespace vx
