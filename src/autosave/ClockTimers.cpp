/*
 * Keeps the engine's poll, confirmation window and one-shot steps as absolute millisecond
 * deadlines read from an injected clock, so nothing fires by itself. The driver calls runDue() to
 * fire what is due, and msUntilNext() to learn how long it may wait before calling again. after()
 * numbers each step, and that number breaks ties between steps due at the same time.
 */
#include "autosave/ClockTimers.h"

#include <algorithm>

#include "autosave/AutoSaveEngine.h"

namespace vx {

void ClockTimers::startPoll(int intervalMs) {
    m_pollRunning = true;
    // An interval below 1 ms is raised to 1, so each poll moves the next deadline forward.
    m_pollInterval = std::max(1, intervalMs);
    m_nextPoll = m_now() + m_pollInterval;
}

void ClockTimers::startConfirmation(int intervalMs) {
    m_confirmationRunning = true;
    // A zero or negative interval stores an end of 0, which runDue and msUntilNext treat as no
    // deadline at all.
    m_confirmationEnd = intervalMs > 0 ? m_now() + intervalMs : 0;
}

void ClockTimers::after(int ms, std::function<void()> step) {
    m_steps.push_back({m_now() + std::max(0, ms), m_stepOrder++, std::move(step)});
}

void ClockTimers::runDue(AutoSaveEngine& engine) {
    const std::int64_t now = m_now();
    // Steps may add further steps; those wait for the next round.
    const std::uint64_t limit = m_stepOrder;
    for (;;) {
        auto due = m_steps.end();
        for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
            if (it->due > now || it->order >= limit) continue;
            if (due == m_steps.end() || it->due < due->due || (it->due == due->due && it->order < due->order)) due = it;
        }
        if (due == m_steps.end()) break;
        // The step is moved out and erased before it runs, because running it may push new steps
        // and invalidate the iterator.
        std::function<void()> run = std::move(due->run);
        m_steps.erase(due);
        run();
    }
    if (m_confirmationRunning && m_confirmationEnd != 0 && now >= m_confirmationEnd) {
        engine.confirmationExpired();
    }
    if (m_pollRunning && m_now() >= m_nextPoll) {
        // The next poll counts from the current time, so missed periods are not caught up: with
        // interval 100 and a poll due at 1000, a call at 1350 fires once and sets the next poll to
        // 1450.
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
    for (const Step& s : m_steps) {
        const std::int64_t left = std::max<std::int64_t>(0, s.due - now);
        next = next < 0 ? left : std::min(next, left);
    }
    return next;
}

}  // namespace vx
