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

// How the running program reads a command's text: as typed (its first line
// is the command) or whole (a command built for one file, which may hold
// any byte, line breaks included).
enum class CommandForm { Text, Whole };

// The request line for a command ("cmd <text>" or "one <text>", the text
// encoded), LF included.
std::string CommandRequestLine(const std::string& text, CommandForm form);

// Sends one command to the running program and returns its answer line
// ("accepted", "ignored <why>", "error <reason>"); nullopt when none runs.
std::optional<std::string> SendProgramCommand(const std::string& socketPath, const std::string& text,
                                              CommandForm form = CommandForm::Text, int timeoutMs = 5000);

}  // namespace vx::platform
