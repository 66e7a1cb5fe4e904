#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "settings/ProgramFolder.h"

namespace vx {

// vantrix-update --check [--silent] | --download [--only LIST] | --install [--only LIST]
//                | --install-archive FILE...
//   [--server URL] [--home DIR] [--installed-version V] [--ca-file PEM] [--json]
// The update protocol without the window. Runs its own event loop (a
// QCoreApplication must exist). Exit status: 0 offered / done, 1 nothing
// offered, 2 wrong arguments, 3 the request failed (or no site is set),
// 4 no installed version, 5 a download failed, 6 the install had errors.
int RunUpdateCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                     const EnvironmentLookup& env, const std::string& updaterProgram);

// Whether the arguments ask for the command line rather than the window.
bool IsUpdateCommand(const std::vector<std::string>& args);

}  // namespace vx
