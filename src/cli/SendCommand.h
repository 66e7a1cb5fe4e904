#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace vx {

// vantrix-cli send TEXT | send --verb VERB FILE: hands a command to the
// running program (never starts one). Exit 0 accepted, 1 ignored or refused
// (the reason on stderr), 2 usage, 3 no running program.
int RunSendCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::function<std::optional<std::string>(const std::string&)>& env);

}  // namespace vx
