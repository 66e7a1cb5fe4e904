#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx {

// "vantrix-cli match [--json] FILE...": what each replay's body proves (who
// won, who left and when, APM, the real length, messages). Returns 2 when no
// file is given, an option is unknown or a file is missing; else 1 when a
// file is not a replay or its body is truncated or damaged; else 0.
int RunMatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx
