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
    if (args.size() == 1 && args[0] != "--verb") {
        text = args[0];
    } else if (args.size() == 3 && args[0] == "--verb") {
        text = ProgramCommand::ForVerb(args[1], std::filesystem::absolute(args[2]).lexically_normal().string());
    }
    if (!text) {
        err << kUsage;
        return 2;
    }
    std::string reason;
    const auto socket = platform::CommandSocketPath(env, &reason);
    if (!socket) {
        err << "vantrix-cli send: " << reason << '\n';
        return 3;
    }
    const auto answer = platform::SendProgramCommand(*socket, *text);
    if (!answer) {
        err << "vantrix-cli send: Vantrix is not running\n";
        return 3;
    }
    out << *answer << '\n';
    if (*answer == "accepted") return 0;
    if (answer->rfind("error ", 0) == 0) err << "vantrix-cli send: " << answer->substr(6) << '\n';
    return 1;
}

}  // namespace vx
