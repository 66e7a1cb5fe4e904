#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace vx {

// How calls into plug-ins take turns. The plug-in interface promises every
// call on the user-interface thread and lets a plug-in wait inside a call
// while the program keeps running; whatever asks to call a plug-in meanwhile
// (an engine notice, a hot key) is queued and made once the running call has
// returned, in the order it arrived. A stop (the program closes) ends the
// running waits at once and drops the queue; whenIdle says when the last
// call has returned. Only this class knows how deep the calls are.
class PluginCalls {
public:
    virtual ~PluginCalls() = default;

    // Makes call now, or after the running call and the calls queued before it.
    void submit(std::function<void()> call);
    // Makes call now even inside another (a plug-in's start, its closing notice).
    void now(const std::function<void()>& call);
    // The plug-in's wait: milliseconds with the program running. After a
    // stop it returns at once (after one pass of the program's events).
    void wait(std::uint32_t milliseconds);
    // Ends the running waits and drops the queued calls; later waits return at once.
    void stop();
    bool stopped() const { return m_stopped; }
    // Runs then once no plug-in call runs: at once when none does.
    void whenIdle(std::function<void()> then);
    bool inCall() const { return m_depth > 0; }

protected:
    // Waits with the program running; endWaits makes every running one return.
    virtual void waitFor(std::uint32_t milliseconds) = 0;
    virtual void endWaits() = 0;

private:
    // With no call running: the queued calls in their order, then whoever
    // waits for the quiet.
    void settle();

    int m_depth = 0;
    bool m_settling = false;
    bool m_stopped = false;
    std::deque<std::function<void()>> m_queue;
    std::vector<std::function<void()>> m_idle;
};

// Calls for a program without an event loop of its own (the command line):
// a wait sleeps, or does what it is given (the engine's own clock).
class PlainPluginCalls final : public PluginCalls {
public:
    explicit PlainPluginCalls(std::function<void(std::uint32_t)> wait = {}) : m_wait(std::move(wait)) {}

protected:
    void waitFor(std::uint32_t milliseconds) override;
    void endWaits() override {}

private:
    std::function<void(std::uint32_t)> m_wait;
};

}  // namespace vx
