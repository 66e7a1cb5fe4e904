#pragma once

#include <functional>
#include <string>

namespace vx {

// The engine's sounds, one player each.
enum class EngineSound { On, Off, Saved, MapHackerInGame, ReplayCanBeSaved, TimerExpired };

// The engine's two timers and its one-shot steps. The window runs them on
// its event loop; tests and the command-line watcher use a clock they move
// themselves. Nothing here waits: the engine's pauses are states that a
// one-shot step ends.
class EngineTimersHook {
public:
    virtual ~EngineTimersHook() = default;
    // The poll timer; the engine is on exactly while it runs.
    virtual void startPoll(int intervalMs) = 0;
    virtual void stopPoll() = 0;
    virtual bool pollRunning() const = 0;
    // The confirmation window of Save By Request (restarted by a start). An
    // interval of 0 keeps it open until it is stopped.
    virtual void startConfirmation(int intervalMs) = 0;
    virtual void stopConfirmation() = 0;
    virtual bool confirmationRunning() const = 0;
    // Runs step once, ms from now (after the events due before it).
    virtual void after(int ms, std::function<void()> step) = 0;
};

class EngineSoundsHook {
public:
    virtual ~EngineSoundsHook() = default;
    virtual void play(EngineSound sound, const std::string& file) = 0;
    virtual void stop(EngineSound sound) = 0;
    virtual bool playing(EngineSound sound) const = 0;
    // The system's default beep.
    virtual void beep() = 0;
};

// What the plug-ins hear: a game starts recording, a replay was saved (with
// its path, empty when the engine was switched off).
class EngineListenerHook {
public:
    virtual ~EngineListenerHook() = default;
    virtual void notify(bool startRecording, bool stopAndSave, const std::string& replayPath) = 0;
};

// Where the engine shows itself: its window and the main window's panels.
class EngineViewHook {
public:
    virtual ~EngineViewHook() = default;
    virtual void engineSwitched(bool on) = 0;
    virtual void savedCountChanged(int count) = 0;
    virtual void logLineAdded(const std::string& line) = 0;
    virtual void warning(const std::string& text) = 0;
    // A replay waits for the confirm hot key.
    virtual void replayOffered(const std::string& path) { (void)path; }
};

// What the engine is connected to besides its settings.
struct EngineHooks {
    EngineTimersHook* timers = nullptr;
    EngineSoundsHook* sounds = nullptr;
    EngineListenerHook* listener = nullptr;  // the plug-ins, when loaded
    EngineViewHook* view = nullptr;
    // Whether no other process still holds the file (the game writing it).
    std::function<bool(const std::string&)> fileFree;
    // Today's date as the program writes dates.
    std::function<std::string()> today;
};

}  // namespace vx
