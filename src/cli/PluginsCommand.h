#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/CliHome.h"

namespace vx {

// vantrix-cli plugins [--home DIR] [--json] [--noplugins] [--start | --save PATH | --off | --hotkey WORD]...
// Loads the plug-ins of the program folder as the program does, each slot in
// a process of its own, delivers the events in the order given, unloads and
// prints one line (or JSON object) per slot. Exit 0 when every present
// plug-in loaded, 1 when one failed or crashed, 2 on wrong arguments.
int RunPluginsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env);

}  // namespace vx
