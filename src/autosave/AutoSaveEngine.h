#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "autosave/EngineHooks.h"

namespace vx {

struct ReplayContext;
struct ReplaySummary;
class ProgramOptions;
struct SoundSetting;
class ReplayNameGenerator;
class Settings;

// The auto-save engine: while on, it watches the current game's last replay,
// and once a finished game's replay is free it renames it after its players
// (or, with Save By Request, offers it for the confirm hot key). Counts and
// logs what it saves, plays the sounds of its events and tells the plug-ins.
class AutoSaveEngine {
public:
    AutoSaveEngine(ReplayContext& replays, ProgramOptions& prefs, Settings& store, ReplayNameGenerator& namer,
                   std::vector<std::string>& log, EngineHooks hooks);

    bool isOn() const;
    // Switches on when off and off when on.
    void toggle();
    // The poll timer fired.
    void poll();
    // Whether the engine holds still in the pause after an offer.
    bool offering() const { return m_offering; }
    // The confirm hot key: saves the waiting replay while it may be saved.
    void confirm();
    // The confirmation window ran out.
    void confirmationExpired();
    // Renames (and moves) a replay to its generated name.
    void saveReplay(const std::string& path);
    // Moves a replay and counts and logs it; false when it was not moved.
    bool renameWithStatistics(const std::string& from, const std::string& to);
    // The window that shows the engine (set once it exists).
    void setViewHook(EngineViewHook* view) { m_hooks.view = view; }
    void setListener(EngineListenerHook* listener) { m_hooks.listener = listener; }
    // A new current game: the engine goes off when it was on.
    void setCurrentGame(int game);
    // The poll interval changed (seconds).
    void setRecheckInterval(int seconds);

    int currentGame() const;
    // Whether the engine watches the current game at all (the button and the
    // main window's entry act only then).
    bool watchesCurrentGame() const;
    // The path the poll looks at for a fixed last-replay file; empty when the
    // game's replay folder is not set (nothing is watched then).
    std::string lastReplayPath() const;
    const std::string& waitingReplay() const { return m_waiting; }
    bool armed() const { return m_armed; }
    // The id of the replay offered last (none before the first offer).
    std::optional<std::int32_t> handledId() const { return m_handledId; }

    // "And Put It Into New Folder" and its name (not kept between runs).
    void setNewFolder(bool on) { m_moveIntoNewFolder = on; }
    void setNewFolderName(std::string name) { m_newFolderName = std::move(name); }
    bool movesIntoNewFolder() const { return m_moveIntoNewFolder; }

    // The text shown before " is Empty !!!" when the watched folder is empty.
    static const char* const kFolderLabel;
    // The warning when moving is on but no folder to move to is set.
    static const char* const kNoMoveFolder;

private:
    void switchOn();
    void switchOff();
    void checkFixedFile(const std::string& path);
    void checkNewestPlayback(const std::string& path);
    void offer(bool playSoundAlways);
    void offerPauseEnded();
    void finishExpiry(std::uint64_t generation);
    void mapHackerSoundCheck(const ReplaySummary& rec);
    void play(EngineSound sound, const SoundSetting& setting);
    int pollIntervalMs() const;
    bool hasMoveFolder() const;

    ReplayContext& m_replays;
    ProgramOptions& m_prefs;
    Settings& m_store;
    ReplayNameGenerator& m_namer;
    std::vector<std::string>& m_log;
    EngineHooks m_hooks;

    std::optional<std::int32_t> m_handledId;
    std::int32_t m_currentId = 0;
    bool m_armed = false;
    bool m_expiring = false;
    bool m_offering = false;            // in the pause after an offer's sound
    bool m_confirmAfterPause = false;   // a confirm came during that pause
    std::uint64_t m_generation = 0;     // raised when the engine goes off
    bool m_moveIntoNewFolder = false;
    std::string m_newFolderName;
    std::string m_waiting;
};

// Joins a folder and a file name with one separator between them.
std::string JoinFolder(const std::string& folder, const std::string& name);

}  // namespace vx
