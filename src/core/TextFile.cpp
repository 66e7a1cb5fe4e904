/*
 * Reads a text file as lines and writes lines back, going through ReadRegularFile to read and
 * ReplaceFileAtomically to write, so the same size cap, non-blocking open and one-step replacement
 * apply.
 */
#include "core/TextFile.h"

#include "core/RegularFile.h"

namespace vx {

std::optional<std::vector<std::string>> ReadTextLines(const std::filesystem::path& file) {
    const RegularFileRead read = ReadRegularFile(file);
    if (!read.ok) return std::nullopt;
    std::vector<std::string> lines;
    std::string_view text = read.bytes;
    // A last line without LF is still kept; a trailing LF adds no empty last line, and an empty
    // file gives an empty vector.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string line(text.substr(0, end));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

bool WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) {
        text += l;
        text += '\n';
    }
    return ReplaceFileAtomically(file, text).empty();
}

}  // namespace vx
