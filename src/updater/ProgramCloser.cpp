/*
 * Closes a running instance through its command socket in two stages. First a Close request names
 * the program folder, and the answer decides whether this instance is the one to close. Then
 * pings, spaced by the injected wait, run until one goes unanswered. describe turns each outcome
 * into the sentence shown to the user.
 */
#include "updater/ProgramCloser.h"

#include "platform/CommandChannel.h"

namespace vx {

namespace {

constexpr int kStepMs = 200;

}  // namespace

ProgramCloser::ProgramCloser(std::string socketPath, std::function<void(int)> wait)
    : m_socket(std::move(socketPath)), m_wait(std::move(wait)) {}

ProgramCloser::Outcome ProgramCloser::close(const std::string& programFolder, int timeoutMs) const {
    // With no socket path nothing is sent, and the program counts as not running.
    if (m_socket.empty()) return Outcome::NotRunning;
    const auto answer = platform::SendProgramCommand(m_socket, "Close(" + programFolder + ")",
                                                       platform::CommandForm::Whole, 2000);
    if (!answer) return Outcome::NotRunning;
    if (*answer != "accepted") return Outcome::OtherFolder;
    // Gone once nothing answers on its socket any more.
    for (int waited = 0; waited < timeoutMs; waited += kStepMs) {
        m_wait(kStepMs);
        if (!platform::SendProgramCommand(m_socket, "Ping", platform::CommandForm::Text, 1000)) return Outcome::Closed;
    }
    return Outcome::StillRunning;
}

std::string ProgramCloser::describe(Outcome outcome) {
    switch (outcome) {
        case Outcome::NotRunning:
            return "Vantrix is not running";
        case Outcome::Closed:
            return "Vantrix was closed";
        case Outcome::OtherFolder:
            return "the running Vantrix uses another program folder";
        case Outcome::StillRunning:
            return "Vantrix did not close; close it and try again";
    }
    return {};
}

}  // namespace vx
