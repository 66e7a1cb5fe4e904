#include "updater/UpdateAnswer.h"

#include <set>

#include "core/IniDocument.h"
#include "settings/Settings.h"
#include "updater/UpdateAddresses.h"

namespace vx {

namespace {

constexpr std::string_view kDataMarker = "[UPD_DATA]";
constexpr std::string_view kInfoMarker = "[UPD_INFO]";

// Blanks and control characters off both ends, as the site's answers are read.
std::string_view trimControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

int integer(const IniDocument& ini, const char* section, const char* key) {
    const auto value = ini.read(section, key);
    if (!value) return 0;
    return Settings::parseInteger(*value).value_or(0);
}

std::string text(const IniDocument& ini, const std::string& section, const char* key) {
    return ini.read(section, key).value_or(std::string());
}

// Each file gets a name of its own in Updates/: a name that is empty or a
// folder reference becomes "update.zip", and a name taken by an earlier row
// is numbered ("Update pack (2).zip").
void nameFiles(std::vector<UpdateFile>& files) {
    std::set<std::string> taken;
    for (UpdateFile& f : files) {
        std::string name = UrlFileName(f.url);
        // A NUL would cut the name short on its way to the file system.
        if (name.find('\0') != std::string::npos || f.url.find('\0') != std::string::npos) {
            f.refusal = "the address holds a NUL byte";
            continue;
        }
        if (name.empty() || name == "." || name == "..") name = "update.zip";
        std::string candidate = name;
        const std::size_t dot = name.find_last_of('.');
        const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
        const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
        for (int n = 2; taken.count(candidate) != 0; ++n) candidate = stem + " (" + std::to_string(n) + ")" + ext;
        taken.insert(candidate);
        f.fileName = candidate;
    }
}

}  // namespace

UpdateAnswer ParseUpdateAnswer(std::string_view body) {
    UpdateAnswer a;
    const std::string_view trimmed = trimControls(body);
    if (trimmed.substr(0, kDataMarker.size()) != kDataMarker) return a;
    a.valid = true;
    a.text = std::string(trimmed);
    const std::size_t marker = trimmed.find(kInfoMarker);
    if (marker == std::string_view::npos) {
        a.ini = a.text;
    } else {
        // The line break before the marker belongs to neither part, and only it.
        std::string_view head = trimmed.substr(0, marker);
        if (!head.empty() && head.back() == '\n') head.remove_suffix(1);
        if (!head.empty() && head.back() == '\r') head.remove_suffix(1);
        a.ini = std::string(head);
        a.description = std::string(trimmed.substr(marker + kInfoMarker.size()));
    }
    // One pass over the text; every key below is then a lookup.
    const IniDocument ini(a.ini);
    a.doUpdate = integer(ini, "UPD_DATA", "DoUpd") != 0;
    a.filesCount = integer(ini, "UPD_DATA", "FilesCnt");
    a.pollId = integer(ini, "UPD_DATA", "PollID");
    // An answer that offers nothing lists nothing.
    const int count = a.doUpdate ? std::min(a.filesCount, UpdateAnswer::kMaxFiles) : 0;
    for (int i = 1; i <= count; ++i) {
        const std::string section = std::to_string(i);
        UpdateFile f;
        f.url = text(ini, section, "Url");
        f.description = text(ini, section, "Descr");
        f.date = text(ini, section, "Date");
        f.sha256 = text(ini, section, "Sha256");
        a.files.push_back(std::move(f));
    }
    nameFiles(a.files);
    return a;
}

}  // namespace vx
