#pragma once

#include <string>
#include <vector>

namespace vx {

// The command-line switches read at start-up. "/minimized" must match
// exactly; the others match once the argument is trimmed. Case matters.
struct StartupSwitches {
    bool minimized = false;
    bool noSplash = false;
    bool debug = false;
    bool noDatabases = false;
    bool noPlugins = false;
    bool dominos = false;
    bool winTheme = false;
    int kovt = 0;  // how many "/KOVT" arguments (each switches the engine on)

    static StartupSwitches parse(const std::vector<std::string>& args);
};

}  // namespace vx
