/*
 * Turns the command-line arguments into switches; arguments may repeat and may come in any order.
 */
#include "settings/StartupSwitches.h"

#include "core/Text.h"

namespace vx {

StartupSwitches StartupSwitches::parse(const std::vector<std::string>& args) {
    StartupSwitches s;
    for (const std::string& raw : args) {
        // Compared before trimming, so " /minimized" does not count, while " /nodb" does.
        if (raw == "/minimized") s.minimized = true;
        const std::string a = text::trim(raw);
        if (a == "/nosplash") s.noSplash = true;
        if (a == "/debug") s.debug = true;
        if (a == "/nodb") s.noDatabases = true;
        if (a == "/noplugins") s.noPlugins = true;
        if (a == "/dominos") s.dominos = true;
        if (a == "/wintheme") s.winTheme = true;
        if (a == "/KOVT") ++s.kovt;
    }
    return s;
}

}  // namespace vx
