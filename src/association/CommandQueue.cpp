/*
 * Queues commands sent to the program, parsing and checking each on arrival and holding at most
 * kMaxPending. next hands them out in arrival order, but only while the busy callback reports
 * false. Answers start with "accepted", "ignored" or "error".
 */
#include "association/CommandQueue.h"

#include "platform/SamePath.h"

namespace vx {

CommandQueue::CommandQueue(std::string programFolder, std::function<bool()> busy)
    : m_programFolder(std::move(programFolder)), m_busy(std::move(busy)) {}

std::string CommandQueue::take(const std::string& text, bool whole) {
    ProgramCommand command = ProgramCommand::Parse(text, whole);
    if (command.kind == ProgramCommand::Kind::None) return "ignored " + command.ignoredBecause;
    // The updater closes only the program whose files it is about to replace.
    if (command.kind == ProgramCommand::Kind::Close &&
        (command.argument.empty() || !platform::SamePath(command.argument, m_programFolder))) {
        return "ignored Close names another program folder";
    }
    // Kovt and Close carry no file, so only other kinds have their argument checked.
    if (command.kind != ProgramCommand::Kind::Kovt && command.kind != ProgramCommand::Kind::Close) {
        const std::string refused = CheckCommandFile(command.argument);
        if (!refused.empty()) return "error " + refused;
    }
    // The limit is checked after validation, so an invalid command keeps its own refusal even when
    // the queue is full.
    if (m_commands.size() >= kMaxPending) return "error too many commands waiting";
    m_commands.push_back(std::move(command));
    return "accepted";
}

std::optional<ProgramCommand> CommandQueue::next() {
    // Without a busy callback the queue is never busy.
    if (m_commands.empty() || (m_busy && m_busy())) return std::nullopt;
    ProgramCommand command = std::move(m_commands.front());
    m_commands.pop_front();
    return command;
}

}  // namespace vx
