#pragma once

#include <string>

namespace vx {

struct ReplayRead;

// Calls from the replay readers up to the window that shows replays. The main
// window registers one; without it reads are silent.
class ReplayViewHook {
public:
    virtual ~ReplayViewHook() = default;

    // Empties the replay view after an invalid replay.
    virtual void clearReplayView() = 0;
    // Shows the replay at path as read; the view keeps its own copy.
    virtual void showReplay(const std::string& path, const ReplayRead& read) = 0;
    // A transient notice in the status bar.
    virtual void showStatusMessage(const std::string& text) = 0;
    // A modal error message with an OK button.
    virtual void showError(const std::string& text) = 0;
};

// Restarts the main window's idle auto-minimise timer when it runs.
class IdleTimerHook {
public:
    virtual ~IdleTimerHook() = default;
    virtual void restartIdleTimerIfRunning() = 0;
};

}  // namespace vx
