#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vx {

// vantrix-cli tip [--json] FILE...: the file manager's tip of each replay.
// Plain: each tip with its line breaks as line feeds, a blank line between
// files. --json: one line per file with File, Valid, Tip (the exact text with
// its CR LF) and PostPage. Exit status as info.
int RunTipCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace vx
