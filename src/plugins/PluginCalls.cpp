#include "plugins/PluginCalls.h"

#include <chrono>
#include <thread>

namespace vx {

void PluginCalls::submit(std::function<void()> call) {
    if (m_stopped) return;
    m_queue.push_back(std::move(call));
    if (m_depth == 0) settle();
}

void PluginCalls::now(const std::function<void()>& call) {
    ++m_depth;
    try {
        call();
    } catch (...) {
        // Nothing may cross the interface; a plug-in that throws anyway is ignored.
    }
    --m_depth;
    if (m_depth == 0) settle();
}

void PluginCalls::settle() {
    // A settle further up the stack goes on with the queue.
    if (m_settling) return;
    m_settling = true;
    while (!m_queue.empty() && !m_stopped) {
        const std::function<void()> call = std::move(m_queue.front());
        m_queue.pop_front();
        ++m_depth;
        try {
            call();
        } catch (...) {
        }
        --m_depth;
    }
    m_settling = false;
    std::vector<std::function<void()>> idle;
    idle.swap(m_idle);
    for (const auto& then : idle) then();
}

void PluginCalls::wait(std::uint32_t milliseconds) {
    // Stopped, a wait still lets the program run once: a plug-in that waits
    // in a loop cannot hold it still while it closes.
    waitFor(m_stopped ? 0 : milliseconds);
}

void PluginCalls::stop() {
    m_stopped = true;
    m_queue.clear();
    endWaits();
}

void PluginCalls::whenIdle(std::function<void()> then) {
    if (m_depth == 0) {
        then();
        return;
    }
    m_idle.push_back(std::move(then));
}

void PlainPluginCalls::waitFor(std::uint32_t milliseconds) {
    if (m_wait) {
        m_wait(milliseconds);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace vx
