/*
 * Builds the keys whose names depend on an argument: the grid columns, the per-game keys made from
 * a game code, and the window placement sections. Each call returns a new key holding its section,
 * name and fallback.
 */
#include "settings/SettingKeys.h"

namespace vx::keys {

IntKey gridColumn(int column) {
    // A column outside 0..6 falls back to width 64, so gridColumn(9) gives section Grid, name
    // Col9, fallback 64.
    const int width = column >= 0 && column < kGridColumns ? kGridColumnWidths[column] : 64;
    return {"Grid", "Col" + std::to_string(column), width};
}

TextKey repPath(std::string_view gameCode) {
    return {"Global", std::string(gameCode) + "RepPath", ""};
}

BoolKey databaseInUse(std::string_view gameCode) {
    return {"Global", std::string(gameCode) + "_DatabaseInUse", true};
}

BoolKey databaseInUseChosen(std::string_view gameCode) {
    return {"Global", std::string(gameCode) + "_DatabaseInUseChosen", false};
}

TextKey webProfile(std::string_view gameCode) { return {"Web", "Profile" + std::string(gameCode), ""}; }

IntKey databaseSize(std::string_view gameCode, std::string_view database) {
    return {"Global", std::string(gameCode) + "_" + std::string(database) + "_Size", 1};
}

std::string placementSection(std::string_view windowName) {
    return std::string(windowName) + "FormState";
}

}  // namespace vx::keys
