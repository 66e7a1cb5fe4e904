#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vx::platform {

// Command text on the wire: one line, bytes outside printable ASCII and "%"
// written as %XX, so a newline or any byte of a file name survives.
std::string EncodeCommandLine(const std::string& text);
std::optional<std::string> DecodeCommandLine(const std::string& line);

// Where the running program listens: $XDG_RUNTIME_DIR/Vantrix.socket, else a
// private folder of the user's own under the temporary folder (made 0700 and
// refused when anyone else owns it). nullopt with reason when neither is usable.
std::optional<std::string> CommandSocketPath(const std::function<std::optional<std::string>(const std::string&)>& env,
                                             std::string* reason = nullptr);

// Sends one command to the running program and returns its answer line
// ("accepted", "ignored", "error <reason>"); nullopt when none runs.
std::optional<std::string> SendProgramCommand(const std::string& socketPath, const std::string& text,
                                              int timeoutMs = 5000);

}  // namespace vx::platform
