#include "autosave/ClockTimers.h"

#include <algorithm>

#include "autosave/AutoSaveEngine.h"

namespace vx {

namespace {
constexpr std::int64_t kWaitStepMs = 50;
}

void ClockTimers::startPoll(int intervalMs) {
    m_pollRunning = true;
    m_pollInterval = std::max(1, intervalMs);
    m_nextPoll = m_now() + m_pollInterval;
}

void ClockTimers::startConfirmation(int intervalMs) {
    m_confirmationRunning = true;
    m_confirmationEnd = intervalMs > 0 ? m_now() + intervalMs : 0;
}

void ClockTimers::pause(int ms) {
    if (ms > 0) m_sleep(ms);
}

void ClockTimers::waitWhile(const std::function<bool()>& condition) {
    while (condition()) m_sleep(kWaitStepMs);
}

void ClockTimers::runDue(AutoSaveEngine& engine) {
    const std::int64_t now = m_now();
    if (m_confirmationRunning && m_confirmationEnd != 0 && now >= m_confirmationEnd) {
        engine.confirmationExpired();
    }
    if (m_pollRunning && m_now() >= m_nextPoll) {
        m_nextPoll = m_now() + m_pollInterval;
        engine.poll();
    }
}

std::int64_t ClockTimers::msUntilNext() const {
    std::int64_t next = -1;
    const std::int64_t now = m_now();
    if (m_pollRunning) next = std::max<std::int64_t>(0, m_nextPoll - now);
    if (m_confirmationRunning && m_confirmationEnd != 0) {
        const std::int64_t left = std::max<std::int64_t>(0, m_confirmationEnd - now);
        next = next < 0 ? left : std::min(next, left);
    }
    return next;
}

}  // namespace vx
