#include "databases/PlayerPanelModel.h"

#include <gtest/gtest.h>

#include "databases/UidAddress.h"

namespace vx {
namespace {

// A panel written as "caption: item item"; an item tagged with another list
// than its panel's gets "#type".
std::vector<std::string> describe(const std::vector<PlayerPanelSection>& panels) {
    std::vector<std::string> out;
    for (const auto& p : panels) {
        std::string line = p.caption + ":";
        for (const auto& item : p.items) {
            line += " " + item.caption;
            if (item.type != p.type) line += "#" + std::to_string(item.type);
            if (!item.isName) line += "(not a name)";
        }
        out.push_back(line);
    }
    return out;
}

TEST(PlayerPanel, Panels) {
    struct Case {
        std::array<std::string, kDbTypeCount> texts;
        std::vector<std::string> panels;
    };
    const Case cases[] = {
        {{"", "", ""}, {"UID (static):"}},
        {{"Alpha\r\nBeta", "", ""}, {"UID (static): Alpha Beta"}},
        {{"", "@@\r\nNAME", ""}, {"UID (static):", "MH (dynamic): NAME"}},
        {{"", "NAME\r\n@@", ""}, {"UID (static):", "MH (static): NAME"}},
        {{"  Alpha  \r\n\r\nBeta\r\n@C@\r\nGamma\r\n@O@\r\nDelta", "", "Cheat\r\n"},
         {"UID (static): Alpha Beta", "UID (closest): Gamma", "UID (other): Delta", "Special (static): Cheat"}},
        // A second marker of a kind already shown drops the rest of that text only.
        {{"@@\r\nA\r\n@@\r\nB\r\n@C@\r\nC", "Hack", ""},
         {"UID (static):", "UID (dynamic): A", "MH (static): Hack"}},
        // A text that starts with an empty line gets no static panel: its
        // names join the last panel, still tagged with their own list.
        {{"", "\r\nLate", ""}, {"UID (static): Late#1"}},
        // The "..." that ends a cut list is shown but is nobody's name.
        {{"Alpha\r\n@O@\r\nBeta\r\n...", "", ""},
         {"UID (static): Alpha", "UID (other): Beta ...(not a name)"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(BuildPlayerPanel(c.texts)), c.panels) << c.texts[0] << "|" << c.texts[1];
    }
    EXPECT_EQ(describe(EmptyPlayerPanel()), std::vector<std::string>{"UID (static):"});
}

TEST(UidAddress, DottedAddress) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"0A1B2C3D", true, "10.27.44.61"}, {"c0a80101", true, "192.168.1.1"},
        {"A000001", true, "10.0.0.1"},     {"A000001", false, ""},
        {"", true, "0.0.0.0"},             {"0A1B2C3G", true, ""},
        {"FFFFFFFF99", true, "255.255.255.255"},
    };
    for (const auto& [uid, pad, address] : cases) EXPECT_EQ(UidToDottedAddress(uid, pad), address) << uid;
}

}  // namespace
}  // namespace vx
