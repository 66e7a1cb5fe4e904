#pragma once

#include <functional>
#include <string>

namespace vx {

// Asks the running Vantrix of a program folder to close (through its command
// socket) and waits, bounded, until it is gone, so that installing never
// races with its shutdown writes.
class ProgramCloser final {
public:
    enum class Outcome { NotRunning, Closed, OtherFolder, StillRunning };

    // wait(ms) lets that much time pass (the window keeps its events running).
    ProgramCloser(std::string socketPath, std::function<void(int)> wait);

    Outcome close(const std::string& programFolder, int timeoutMs = 30'000) const;
    static std::string describe(Outcome outcome);

private:
    std::string m_socket;
    std::function<void(int)> m_wait;
};

}  // namespace vx
