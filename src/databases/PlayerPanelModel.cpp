/*
 * Turns the three display texts of one player lookup into the sections the player panel shows.
 * Each text is split at CR LF. Marker lines open sections captioned with the text's list name.
 * Every other non-empty line becomes an item of the latest section, starting from the fixed first
 * section that EmptyPlayerPanel gives.
 */
#include "databases/PlayerPanelModel.h"

#include "core/Text.h"

namespace vx {

namespace {

const char* const kTypeNames[kDbTypeCount] = {"UID", "MH", "Special"};

// Lines of a display text: each line ended by CR LF is trimmed; a last line
// without CR LF is kept as it is.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find("\r\n", start);
        // A text that ends in CR LF adds no empty last line.
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text::trim(std::string_view(text).substr(start, end - start)));
        start = end + 2;
    }
    return lines;
}

}  // namespace

std::vector<PlayerPanelSection> EmptyPlayerPanel() {
    return {PlayerPanelSection{"UID (static)", 0, {}}};
}

std::vector<PlayerPanelSection> BuildPlayerPanel(const std::array<std::string, kDbTypeCount>& displayTexts) {
    std::vector<PlayerPanelSection> panels = EmptyPlayerPanel();
    for (int t = 0; t < kDbTypeCount; ++t) {
        const std::string name = kTypeNames[t];
        const std::vector<std::string> lines = splitLines(displayTexts[static_cast<std::size_t>(t)]);
        bool added[3] = {false, false, false};  // dynamic, closest, other
        bool dropping = false;
        for (std::size_t i = 0; i < lines.size() && !dropping; ++i) {
            const std::string& line = lines[i];
            int marker = -1;
            if (line == "@@") marker = 0;
            if (line == "@C@") marker = 1;
            if (line == "@O@") marker = 2;
            if (marker >= 0) {
                if (i + 1 >= lines.size()) continue;  // a marker that ends the text
                // A second marker of the same kind stops the reading of the rest of that text.
                if (added[marker]) {
                    dropping = true;
                    continue;
                }
                static const char* const kKinds[] = {" (dynamic)", " (closest)", " (other)"};
                panels.push_back(PlayerPanelSection{name + kKinds[marker], t, {}});
                added[marker] = true;
                continue;
            }
            if (line.empty()) continue;
            // An MH or Special text whose first line is a name opens its own static section. For
            // example, the UID text "Bob\r\n@C@\r\nBobby" puts Bob under "UID (static)" and Bobby
            // under "UID (closest)".
            if (i == 0 && t != 0) panels.push_back(PlayerPanelSection{name + " (static)", t, {}});
            panels.back().items.push_back(PlayerPanelItem{line, t, line != "..."});
        }
    }
    return panels;
}

}  // namespace vx
