#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "association/ProgramCommand.h"

namespace vx {

// The commands of the command server, waiting their turn: each is parsed
// once as it arrives, checked, and answered; it is handed out later, one at
// a time, only while the program is not busy (the start-up not done, a
// command or a modal question running, a job owning the databases...).
class CommandQueue final {
public:
    static constexpr std::size_t kMaxPending = 32;

    // programFolder: the one a Close command must name; busy: whether
    // commands must wait now.
    CommandQueue(std::string programFolder, std::function<bool()> busy);

    // Takes a command's text ("whole": a verb's command, read as it stands).
    // The answer: "accepted", "ignored <why>" or "error <reason>".
    std::string take(const std::string& text, bool whole);
    // The next command, unless the queue is empty or the program busy.
    std::optional<ProgramCommand> next();
    bool empty() const { return m_commands.empty(); }
    std::size_t size() const { return m_commands.size(); }

private:
    std::string m_programFolder;
    std::function<bool()> m_busy;
    std::deque<ProgramCommand> m_commands;
};

}  // namespace vx
