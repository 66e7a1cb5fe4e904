#pragma once

#include <array>
#include <string_view>

namespace vx::pellor {

// How a game's window names itself. On Windows the games' window class is
// "Game Window"; under Wine the X window's class carries the executable's
// name instead, so these are matched too (without regard to case).
inline constexpr std::array<std::string_view, 20> kGameWindowClasses = {
    "Game Window",       "generals.exe",         "game.dat",          "cnc3.exe",
    "cnc3game.dat",      "cnc3ep1.exe",          "cnc3ep1.dat",       "lotrbfme.exe",
    "lotrbfme2.exe",     "lotrbfme2ep1.exe",     "rol.exe",           "riseoflegends.exe",
    "reliccoh.exe",      "w40kwa.exe",           "darkcrusade.exe",   "soulstorm.exe",
    "supremecommander.exe", "forgedalliance.exe", "generalszh.exe",   "zerohour.exe",
};

}  // namespace vx::pellor
