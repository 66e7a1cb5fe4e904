/*
 * Holds an INI text as its list of lines and works on it line by line. classify sorts each line
 * into a section header, a key=value pair or other, so comments, blank lines and odd lines pass
 * through writes unchanged. Reads use an index of lower-cased section and key names that keeps
 * only the first of each and is built lazily. Any edit calls changed() to mark the index stale,
 * and the next read rebuilds it. Writes, erases and listings scan the raw lines directly, matching
 * names with iequals.
 */
#include "core/IniDocument.h"

#include "core/Text.h"

namespace vx {

namespace {

// The result of classifying one line. Other covers blank lines, comments and lines with neither a
// leading '[' nor an '='.
struct LineInfo {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string name;   // section or key name, trimmed
    std::string value;  // raw value after '=', trimmed
};

LineInfo classify(std::string_view line) {
    LineInfo info;
    const std::string t = text::trim(line);
    // After trimming, a line starting with ';' is a comment.
    if (t.empty() || t[0] == ';') return info;
    if (t[0] == '[') {
        const std::size_t close = t.find(']');
        info.kind = LineInfo::Kind::Section;
        // The substring starts after '[', so close - 1 is the name's length. A header without ']'
        // takes the rest of the line as its name, so "[Main" gives Main.
        info.name = text::trim(std::string_view(t).substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return info;
    }
    const std::size_t eq = t.find('=');
    // A line with no '=' is not a key. The first '=' splits name from value, so "a=b=c" gives name
    // a and value b=c.
    if (eq == std::string::npos) return info;
    info.kind = LineInfo::Kind::Key;
    info.name = text::trim(std::string_view(t).substr(0, eq));
    info.value = text::trim(std::string_view(t).substr(eq + 1));
    return info;
}

// One pair of quotes is stripped only when both ends hold the same quote character: 'x' gives x,
// while 'x" is kept whole. A lone quote character stays, since the size must be at least 2.
std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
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

// Splits on LF and drops one trailing CR per line. A text ending in LF gives no empty last line,
// because the loop stops once the rest is empty; an empty text gives no lines at all.
IniDocument::IniDocument(std::string_view text) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        m_lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

void IniDocument::buildIndex() const {
    if (m_indexed) return;
    m_index.clear();
    // current starts null, so keys above the first section header are never indexed.
    std::unordered_map<std::string, std::string>* current = nullptr;
    for (const std::string& line : m_lines) {
        LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) {
            // Only the first section of a name counts; later ones are never read.
            auto [it, fresh] = m_index.try_emplace(text::toLower(info.name));
            // For a repeated section name, current becomes null, so its keys are skipped until the
            // next new section.
            current = fresh ? &it->second : nullptr;
        } else if (info.kind == LineInfo::Kind::Key && current != nullptr) {
            // try_emplace keeps the first value of a duplicate key.
            current->try_emplace(text::toLower(info.name), std::move(info.value));
        }
    }
    m_indexed = true;
}

std::optional<std::string> IniDocument::read(std::string_view section, std::string_view key) const {
    buildIndex();
    const auto s = m_index.find(text::toLower(section));
    if (s == m_index.end()) return std::nullopt;
    const auto k = s->second.find(text::toLower(key));
    if (k == s->second.end()) return std::nullopt;
    return unquote(k->second);
}

void IniDocument::write(std::string_view section, std::string_view key, std::string_view value) {
    // The index is marked stale first, so the next read rebuilds it from the edited lines.
    changed();
    // The key is written in the caller's case; only matching ignores case.
    const std::string entry = std::string(key) + "=" + oneLine(value);
    std::size_t sectionAt = std::string::npos;
    std::size_t lastInSection = std::string::npos;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineInfo info = classify(m_lines[i]);
        if (info.kind == LineInfo::Kind::Section) {
            // Only the first section of the name is searched: once inside it, the next header ends
            // the scan, which matches what read sees.
            if (sectionAt != std::string::npos) break;
            if (text::iequals(info.name, section)) {
                sectionAt = i;
                lastInSection = i;
            }
        } else if (sectionAt != std::string::npos) {
            if (info.kind == LineInfo::Kind::Key && text::iequals(info.name, key)) {
                m_lines[i] = entry;
                return;
            }
            // lastInSection follows the last non-blank line in the section, entries and comments
            // alike. A new key therefore goes right after them, ahead of the blank lines that
            // separate this section from the next.
            if (info.kind != LineInfo::Kind::Other || !text::trim(m_lines[i]).empty()) lastInSection = i;
        }
    }
    if (sectionAt == std::string::npos) {
        m_lines.push_back("[" + std::string(section) + "]");
        m_lines.push_back(entry);
    } else {
        // When the header is followed only by blank lines, lastInSection is the header itself and
        // the key lands directly under it.
        m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(lastInSection + 1), entry);
    }
}

bool IniDocument::eraseKey(std::string_view section, std::string_view key) {
    bool inSection = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineInfo info = classify(m_lines[i]);
        if (info.kind == LineInfo::Kind::Section) {
            // Unlike write, this looks in every section of the name, and removes only the first
            // matching key it finds.
            inSection = text::iequals(info.name, section);
        } else if (inSection && info.kind == LineInfo::Kind::Key && text::iequals(info.name, key)) {
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            changed();
            return true;
        }
    }
    return false;
}

bool IniDocument::eraseSection(std::string_view section) {
    std::vector<std::string> kept;
    bool dropping = false;
    for (const std::string& line : m_lines) {
        const LineInfo info = classify(line);
        // Every section of the name is dropped, from its header to the line before the next
        // header. Lines above the first header are always kept.
        if (info.kind == LineInfo::Kind::Section) dropping = text::iequals(info.name, section);
        if (!dropping) kept.push_back(line);
    }
    // An unchanged size means nothing matched, so the index stays valid and changed() is not
    // called.
    if (kept.size() == m_lines.size()) return false;
    m_lines = std::move(kept);
    changed();
    return true;
}

std::vector<std::string> IniDocument::sections() const {
    std::vector<std::string> out;
    for (const std::string& line : m_lines) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) out.push_back(info.name);
    }
    return out;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const {
    std::vector<std::string> out;
    bool inSection = false;
    bool seenSection = false;
    for (const std::string& line : m_lines) {
        const LineInfo info = classify(line);
        if (info.kind == LineInfo::Kind::Section) {
            if (inSection) break;
            // Only the first section of the name is listed, and the loop stops at the header after
            // it. Duplicate keys are listed as often as they appear.
            inSection = !seenSection && text::iequals(info.name, section);
            seenSection = seenSection || inSection;
        } else if (inSection && info.kind == LineInfo::Kind::Key) {
            out.push_back(info.name);
        }
    }
    return out;
}

// Each line, the last included, ends in LF, so a CR LF input comes back with LF endings.
std::string IniDocument::text() const {
    std::string out;
    for (const std::string& l : m_lines) {
        out += l;
        out += '\n';
    }
    return out;
}

}  // namespace vx
