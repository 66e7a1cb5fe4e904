#pragma once

#include <array>
#include <string>
#include <vector>

#include "databases/DatabaseType.h"

namespace vx {

// The player panel: captioned panels of names, each name tagged with the
// list it came from.
struct PlayerPanelItem {
    std::string caption;
    int type = 0;  // 0 UID, 1 MH, 2 Special
    // A player's name (a click finds it in the lists); the "..." that ends
    // a cut list is not one.
    bool isName = true;

    bool operator==(const PlayerPanelItem&) const = default;
};

struct PlayerPanelSection {
    std::string caption;
    int type = 0;  // the list whose colours the panel wears
    std::vector<PlayerPanelItem> items;

    bool operator==(const PlayerPanelSection&) const = default;
};

// The panels for the lookup of one player: the permanent first panel "UID
// (static)", then the panels the three display texts (UID, MH, Special)
// call for through their "@@", "@C@" and "@O@" marker lines.
std::vector<PlayerPanelSection> BuildPlayerPanel(const std::array<std::string, kDbTypeCount>& displayTexts);

// The empty panel: "UID (static)" alone.
std::vector<PlayerPanelSection> EmptyPlayerPanel();

}  // namespace vx
