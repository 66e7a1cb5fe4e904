#include "updater/UpdateAnswer.h"

#include <set>

#include "core/IniFile.h"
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

int integer(const std::string& ini, const char* section, const char* key) {
    const auto value = IniFile::readText(ini, section, key);
    if (!value) return 0;
    return Settings::parseInteger(*value).value_or(0);
}

std::string text(const std::string& ini, const std::string& section, const char* key) {
    return IniFile::readText(ini, section, key).value_or(std::string());
}

// Each file gets a name of its own in Updates/: a name that is empty or a
// folder reference becomes "update.zip", and a name taken by an earlier row
// is numbered ("Update pack (2).zip").
void nameFiles(std::vector<UpdateFile>& files) {
    std::set<std::string> taken;
    for (UpdateFile& f : files) {
        std::string name = UrlFileName(f.url);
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
    a.doUpdate = integer(a.ini, "UPD_DATA", "DoUpd") != 0;
    a.filesCount = integer(a.ini, "UPD_DATA", "FilesCnt");
    a.pollId = integer(a.ini, "UPD_DATA", "PollID");
    const int count = std::min(a.filesCount, UpdateAnswer::kMaxFiles);
    for (int i = 1; i <= count; ++i) {
        const std::string section = std::to_string(i);
        UpdateFile f;
        f.url = text(a.ini, section, "Url");
        f.description = text(a.ini, section, "Descr");
        f.date = text(a.ini, section, "Date");
        f.sha256 = text(a.ini, section, "Sha256");
        a.files.push_back(std::move(f));
    }
    nameFiles(a.files);
    return a;
}

}  // namespace vx
