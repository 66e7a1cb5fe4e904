/*
 * Hands one command to a running instance through its command socket and turns the answer into
 * output and an exit status. A single TEXT argument is sent as is, in Text form. --verb builds a
 * whole command with ProgramCommand::ForVerb from the absolute, normalised file path, so the
 * receiver gets a path that does not depend on this process's working directory.
 */
#include "cli/SendCommand.h"

#include <filesystem>
#include <ostream>

#include "association/ProgramCommand.h"
#include "platform/CommandChannel.h"

namespace vx {

int RunSendCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const std::function<std::optional<std::string>(const std::string&)>& env) {
    constexpr const char* kUsage = "usage: vantrix-cli send TEXT\n       vantrix-cli send --verb Open|Locate|AutoRename FILE\n";
    std::optional<std::string> text;
    platform::CommandForm form = platform::CommandForm::Text;
    // A lone "--verb" is refused rather than sent as text.
    if (args.size() == 1 && args[0] != "--verb") {
        text = args[0];
    } else if (args.size() == 3 && args[0] == "--verb") {
        text = ProgramCommand::ForVerb(args[1], std::filesystem::absolute(args[2]).lexically_normal().string());
        form = platform::CommandForm::Whole;
    }
    if (!text) {
        err << kUsage;
        return 2;
    }
    std::string reason;
    const auto socket = platform::CommandSocketPath(env, &reason);
    if (!socket) {
        err << "vantrix-cli send: " << reason << '\n';
        // Status 3 both when no socket path can be found and when nothing answers on it.
        return 3;
    }
    const auto answer = platform::SendProgramCommand(*socket, *text, form);
    if (!answer) {
        err << "vantrix-cli send: Vantrix is not running\n";
        return 3;
    }
    if (*answer == "accepted") {
        out << *answer << '\n';
        return 0;
    }
    // "ignored" stands alone on standard output, with the rule that refused
    // the command on standard error; an error line stays whole.
    const std::size_t space = answer->find(' ');
    // An answer like "ignored reason" prints "ignored" on standard output and "reason" on standard
    // error. Any other answer is printed whole, and its text after the first space also goes to
    // standard error. Both give 1.
    const bool ignored = answer->rfind("ignored", 0) == 0;
    out << (ignored ? answer->substr(0, space) : *answer) << '\n';
    if (space != std::string::npos) err << "vantrix-cli send: " << answer->substr(space + 1) << '\n';
    return 1;
}

}  // namespace vx
