#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "autosave/EngineHooks.h"

namespace vx {

class AutoSaveEngine;

// The engine's timers kept as deadlines on a clock, for running the engine
// without an event loop (the command-line watcher, tests). Whoever drives it
// calls runDue() whenever time has moved on.
class ClockTimers final : public EngineTimersHook {
public:
    using Clock = std::function<std::int64_t()>;  // milliseconds

    explicit ClockTimers(Clock now) : m_now(std::move(now)) {}

    void startPoll(int intervalMs) override;
    void stopPoll() override { m_pollRunning = false; }
    bool pollRunning() const override { return m_pollRunning; }
    void startConfirmation(int intervalMs) override;
    void stopConfirmation() override { m_confirmationRunning = false; }
    bool confirmationRunning() const override { return m_confirmationRunning; }
    void after(int ms, std::function<void()> step) override;

    // Fires what is due: one-shot steps in the order they fall due, the end
    // of the confirmation window, then the poll.
    void runDue(AutoSaveEngine& engine);
    // Milliseconds until the next timer is due (or -1 when none runs).
    std::int64_t msUntilNext() const;

private:
    struct Step {
        std::int64_t due;
        std::uint64_t order;
        std::function<void()> run;
    };
    Clock m_now;
    std::vector<Step> m_steps;
    std::uint64_t m_stepOrder = 0;
    bool m_pollRunning = false;
    int m_pollInterval = 0;
    std::int64_t m_nextPoll = 0;
    bool m_confirmationRunning = false;
    std::int64_t m_confirmationEnd = 0;  // 0: open until stopped
};

}  // namespace vx
