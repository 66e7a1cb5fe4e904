#include "platform/linux/RegFileFormat.h"

#include <fstream>
#include <sstream>

#include "core/Text.h"

namespace vx::platform::regfile {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted string starting at text[pos] == '"'; pos ends after the
// closing quote. Wine writes \\, \", \n, \r, \t, \0 and \xNNNN (a UTF-16 unit).
bool readQuoted(std::string_view line, std::size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    ++pos;
    std::u16string units;
    auto flushUnits = [&] {
        if (!units.empty()) {
            out += text::fromUtf16(units);
            units.clear();
        }
    };
    while (pos < line.size()) {
        const char c = line[pos];
        if (c == '"') {
            ++pos;
            flushUnits();
            return true;
        }
        if (c != '\\') {
            flushUnits();
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 >= line.size()) return false;
        const char e = line[pos + 1];
        pos += 2;
        if (e == 'x') {
            char16_t u = 0;
            int n = 0;
            while (n < 4 && pos < line.size() && hexDigit(line[pos]) >= 0) {
                u = static_cast<char16_t>(u * 16 + hexDigit(line[pos]));
                ++pos;
                ++n;
            }
            units.push_back(u);
            continue;
        }
        flushUnits();
        switch (e) {
            case 'n':
                out.push_back('\n');
                break;
            case 'r':
                out.push_back('\r');
                break;
            case 't':
                out.push_back('\t');
                break;
            case '0':
                break;  // terminator written inside some strings
            default:
                out.push_back(e);
                break;
        }
    }
    return false;
}

// "[Key\\Path] 12345" -> "Key\Path".
bool readKeyLine(std::string_view line, std::string& key) {
    std::string out;
    std::size_t i = 1;
    while (i < line.size() && line[i] != ']') {
        if (line[i] == '\\' && i + 1 < line.size()) {
            out.push_back(line[i + 1]);
            i += 2;
        } else {
            out.push_back(line[i]);
            ++i;
        }
    }
    if (i >= line.size()) return false;
    key = std::move(out);
    return true;
}

}  // namespace

void parse(std::string_view text, RegistryRoot root, MemoryRegistry& reg, std::string_view prefix) {
    std::string key;
    bool haveKey = false;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            haveKey = readKeyLine(line, key);
            if (haveKey) {
                const std::string full = prefix.empty() ? key : std::string(prefix) + "\\" + key;
                reg.createKey(root, full);
                key = full;
            }
            continue;
        }
        if (!haveKey) continue;
        std::size_t pos = 0;
        std::string name;
        if (line[0] == '@') {
            pos = 1;
        } else if (!readQuoted(line, pos, name)) {
            continue;
        }
        if (pos >= line.size() || line[pos] != '=') continue;
        ++pos;
        std::string_view rest = line.substr(pos);
        if (rest.rfind("str(2):", 0) == 0) {
            pos += 7;
        } else if (rest.empty() || rest[0] != '"') {
            continue;  // dword, hex and multi-string values are not used
        }
        std::string value;
        if (readQuoted(line, pos, value)) reg.writeString(root, key, name, value);
    }
}

bool load(const std::filesystem::path& file, RegistryRoot root, MemoryRegistry& reg,
          std::string_view prefix) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    parse(ss.str(), root, reg, prefix);
    return true;
}

std::string escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '"':
                out += "\\\"";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

}  // namespace vx::platform::regfile
