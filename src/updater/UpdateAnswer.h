#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// One file the update site offers.
struct UpdateFile {
    std::string date;         // "Date": the release date shown in the list
    std::string description;  // "Descr"
    std::string url;          // "Url": a zip archive
    std::string sha256;       // "Sha256": the archive's checksum, when the site gives one
    std::string fileName;     // the name it is saved under in Updates/ (unique in the answer)
    std::string refusal;      // why the row cannot be downloaded (a name no file may have); empty when it can
};

// What the update site answered to an information request.
struct UpdateAnswer {
    static constexpr int kMaxFiles = 100;

    bool valid = false;        // the trimmed answer starts with "[UPD_DATA]"
    std::string text;          // the trimmed answer (kept as Updates/temp.ini)
    std::string ini;           // the INI part, before "[UPD_INFO]"
    std::optional<std::string> description;  // the HTML after "[UPD_INFO]"
    bool doUpdate = false;     // [UPD_DATA] DoUpd
    int filesCount = 0;        // [UPD_DATA] FilesCnt as given
    int pollId = 0;            // [UPD_DATA] PollID
    std::vector<UpdateFile> files;  // sections "1" up to FilesCnt (at most kMaxFiles)

    // Updates are offered: DoUpd set and at least one file.
    bool offered() const { return valid && doUpdate && !files.empty(); }
};

// Reads an answer body. A body that does not start with the marker (after
// blanks and control characters) is not valid and offers nothing.
UpdateAnswer ParseUpdateAnswer(std::string_view body);

}  // namespace vx
