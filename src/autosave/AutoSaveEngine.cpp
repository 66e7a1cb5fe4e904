#include "autosave/AutoSaveEngine.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>

#include "autosave/FreeName.h"
#include "autosave/NameRules.h"
#include "autosave/ReplayNameGenerator.h"
#include "core/Text.h"
#include "platform/FileBusy.h"
#include "platform/FileMove.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

namespace vx {

namespace fs = std::filesystem;

const char* const AutoSaveEngine::kNoMoveFolder =
    "\"Move Replay File To...\" has no folder: replays are saved where the game writes them.";

const char* const AutoSaveEngine::kFolderLabel =
    "Basic Game Replays Folder\r(location of \"00000000.rep\" (\"Last Replay.bfme2Replay\") or\" Playback "
    "-*.rec\" files)";

namespace {

constexpr int kOfferPauseMs = 3500;
// How often an expiry looks whether the offer's sound has ended.
constexpr int kSoundLookMs = 50;
constexpr const char* kPlaybackPrefix = "Playback -";

bool exists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::string systemToday() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char buf[16];
    std::strftime(buf, sizeof buf, "%m/%d/%Y", &local);
    return buf;
}

// A folder name without the characters no file name may hold.
std::string cleanFolderName(const std::string& name) {
    return text::fromUtf32(naming::RemoveChars(text::toUtf32(name), naming::kInvalidFileNameChars));
}

}  // namespace

std::string JoinFolder(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

AutoSaveEngine::AutoSaveEngine(ReplayContext& replays, ProgramOptions& prefs, Settings& store,
                               ReplayNameGenerator& namer, std::vector<std::string>& log, EngineHooks hooks)
    : m_replays(replays), m_prefs(prefs), m_store(store), m_namer(namer), m_log(log), m_hooks(std::move(hooks)) {
    if (!m_hooks.fileFree) {
        m_hooks.fileFree = [](const std::string& p) { return !platform::IsFileBusy(p); };
    }
    if (!m_hooks.today) m_hooks.today = systemToday;
}

bool AutoSaveEngine::isOn() const {
    return m_hooks.timers->pollRunning();
}

int AutoSaveEngine::currentGame() const {
    return std::clamp(m_prefs->curGame, 0, kGameCount - 1);
}

bool AutoSaveEngine::watchesCurrentGame() const {
    return m_replays.game(currentGame()).has(kAutoSave);
}

int AutoSaveEngine::pollIntervalMs() const {
    // The slider holds 1 to 10 seconds; the timer takes the stored value.
    return (m_prefs->recheckInterval > 0 ? m_prefs->recheckInterval : 1) * 1000;
}

void AutoSaveEngine::play(EngineSound sound, const SoundSetting& setting) {
    if (setting.enabled && m_hooks.sounds != nullptr) m_hooks.sounds->play(sound, setting.file);
}

void AutoSaveEngine::toggle() {
    if (isOn()) {
        switchOff();
    } else {
        switchOn();
    }
}

void AutoSaveEngine::switchOn() {
    if (m_hooks.view != nullptr) {
        if (m_prefs->repPath[static_cast<std::size_t>(currentGame())].empty()) {
            m_hooks.view->warning(std::string(kFolderLabel) + " is Empty !!!");
        }
        if (m_prefs->moveReplays && !hasMoveFolder()) m_hooks.view->warning(kNoMoveFolder);
    }
    m_hooks.timers->startPoll(pollIntervalMs());
    if (m_hooks.view != nullptr) m_hooks.view->engineSwitched(true);
    play(EngineSound::On, m_prefs->engineOn);
}

void AutoSaveEngine::switchOff() {
    // Steps still pending belong to the engine that was on.
    ++m_generation;
    m_offering = false;
    m_expiring = false;
    m_confirmAfterPause = false;
    if (m_hooks.listener != nullptr) m_hooks.listener->notify(false, true, std::string());
    m_hooks.timers->stopPoll();
    if (m_hooks.view != nullptr) m_hooks.view->engineSwitched(false);
    play(EngineSound::Off, m_prefs->engineOff);
    m_hooks.timers->stopConfirmation();
}

void AutoSaveEngine::setCurrentGame(int game) {
    m_prefs.change([game](ProgramSettings& p) { p.curGame = std::clamp(game, 0, kGameCount - 1); });
    if (isOn()) switchOff();
}

void AutoSaveEngine::setRecheckInterval(int seconds) {
    m_prefs.change([seconds](ProgramSettings& p) { p.recheckInterval = seconds; });
    if (isOn()) m_hooks.timers->startPoll(pollIntervalMs());
}

std::string AutoSaveEngine::lastReplayPath() const {
    const GameClass& game = m_replays.game(currentGame());
    const std::string& folder = m_prefs->repPath[static_cast<std::size_t>(currentGame())];
    // No folder is no folder: never the program's working folder.
    if (folder.empty()) return {};
    return JoinFolder(folder, game.LastReplayName + game.Extension);
}

bool AutoSaveEngine::hasMoveFolder() const {
    return !text::trim(m_prefs->pathToMoveReplaysTo).empty();
}

void AutoSaveEngine::poll() {
    if (m_offering || !watchesCurrentGame() || lastReplayPath().empty()) return;
    const GameClass& game = m_replays.game(currentGame());
    switch (game.NewReplayCheck) {
        case ReplayCheckKind::FixedFile:
            checkFixedFile(lastReplayPath());
            break;
        case ReplayCheckKind::NewestPlaybackRec:
            checkNewestPlayback(lastReplayPath());
            break;
        case ReplayCheckKind::None:
            break;  // nothing to watch for this game
    }
}

void AutoSaveEngine::mapHackerSoundCheck(const ReplaySummary& rec) {
    if (!m_prefs->mapHackerInGame.enabled) return;
    for (const PlayerSlot& p : rec.Players) {
        if (p.Kind == 'H' && p.MapHacker) {
            play(EngineSound::MapHackerInGame, m_prefs->mapHackerInGame);
            return;
        }
    }
}

void AutoSaveEngine::checkFixedFile(const std::string& path) {
    if (!exists(path) || !ReadReplay(m_replays, path, kQuickHeaderCheck).valid()) return;
    // The id of the replay now in the file, from its own head (the quick check
    // stops before the seed while the game may still be writing the rest).
    m_currentId = ReadReplay(m_replays, path, kNoDatabaseUpdate | kSkipHeaderDetails).summary.Seed;
    if (m_hooks.timers->confirmationRunning()) return;
    if (m_handledId && m_currentId == *m_handledId) return;
    if (!exists(path)) return;
    if (m_hooks.listener != nullptr) m_hooks.listener->notify(m_armed, false, std::string());
    if (m_armed) {
        // A new game has started since the last offer.
        const ReplayRead started = ReadReplay(m_replays, path, kSkipHeaderDetails | kFlagsOnly);
        m_armed = false;
        m_namer.setWorking(started.summary);
        mapHackerSoundCheck(started.summary);
    }
    if (!m_hooks.fileFree(path)) return;  // the game still writes it
    m_namer.setWorking(ReadReplay(m_replays, path, kBuildGameType | kSkipHeaderDetails).summary);
    m_waiting = path;
    if (m_prefs->saveByRequest) {
        offer(false);
    } else {
        saveReplay(path);
    }
}

void AutoSaveEngine::checkNewestPlayback(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    std::error_code ec;
    std::vector<std::pair<std::string, fs::file_time_type>> found;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // "Playback -*.rec", matched without regard to case as the game's system does.
        if (name.size() < 14 || !text::istartsWith(name, kPlaybackPrefix) ||
            !text::iequals(std::string_view(name).substr(name.size() - 4), ".rec")) {
            continue;
        }
        std::error_code timeError;
        const auto when = fs::last_write_time(it->path(), timeError);
        if (!timeError) found.emplace_back(name, when);
    }
    if (found.empty()) return;
    // Listed by name; the first of the newest wins.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto newest = found.begin();
    for (auto it = found.begin(); it != found.end(); ++it) {
        if (it->second > newest->second) newest = it;
    }
    if (newest->first.rfind(kPlaybackPrefix, 0) != 0) return;
    const std::string file = JoinFolder(folder.string(), newest->first);
    if (m_hooks.timers->confirmationRunning() || !exists(file)) return;
    if (m_hooks.listener != nullptr) m_hooks.listener->notify(m_armed, false, std::string());
    m_armed = false;
    if (!m_hooks.fileFree(file)) return;
    const ReplayRead read = ReadReplay(m_replays, file, kBuildGameType);
    m_namer.setWorking(read.summary);
    mapHackerSoundCheck(read.summary);
    m_waiting = file;
    offer(true);
}

void AutoSaveEngine::offer(bool playSoundAlways) {
    play(EngineSound::ReplayCanBeSaved, {m_prefs->replayCanBeSaved.file, playSoundAlways || m_prefs->replayCanBeSaved.enabled});
    // The short pause after the sound is a state: the engine holds still
    // (no poll, no expiry) until its step ends it; nothing waits meanwhile.
    m_offering = true;
    const std::uint64_t generation = m_generation;
    m_hooks.timers->after(kOfferPauseMs, [this, generation] {
        if (generation == m_generation) offerPauseEnded();
    });
}

void AutoSaveEngine::offerPauseEnded() {
    m_offering = false;
    m_handledId = m_currentId;
    m_armed = true;
    m_hooks.timers->stopConfirmation();
    m_hooks.timers->startConfirmation(std::max(0, m_prefs->sbRqInterval) * 1000);
    if (m_hooks.view != nullptr) m_hooks.view->replayOffered(m_waiting);
    // A confirm that came during the pause counts now.
    if (m_confirmAfterPause) {
        m_confirmAfterPause = false;
        confirm();
    }
}

void AutoSaveEngine::confirm() {
    if (m_offering) {
        m_confirmAfterPause = true;
    } else if (m_hooks.timers->confirmationRunning()) {
        saveReplay(m_waiting);
    } else if (m_hooks.sounds != nullptr) {
        m_hooks.sounds->beep();
    }
}

void AutoSaveEngine::confirmationExpired() {
    // The timer may fire again while the offer's sound ends; one expiry is enough.
    if (m_expiring || m_offering) return;
    m_expiring = true;
    finishExpiry(m_generation);
}

void AutoSaveEngine::finishExpiry(std::uint64_t generation) {
    if (generation != m_generation) return;
    // The offer's sound plays to its end first, looked at again shortly.
    if (m_hooks.sounds != nullptr && m_hooks.timers->confirmationRunning() &&
        m_hooks.sounds->playing(EngineSound::ReplayCanBeSaved)) {
        m_hooks.timers->after(kSoundLookMs, [this, generation] { finishExpiry(generation); });
        return;
    }
    m_expiring = false;
    // A confirm meanwhile saved the replay and closed the window.
    if (!m_hooks.timers->confirmationRunning()) return;
    play(EngineSound::TimerExpired, m_prefs->timerExpired);
    m_hooks.timers->stopConfirmation();
}

void AutoSaveEngine::saveReplay(const std::string& path) {
    if (!exists(path)) return;
    if (m_prefs->minRepSize != 0) {
        std::error_code ec;
        const auto size = fs::file_size(path, ec);
        if (!ec && size != 0 && size / 1024 < static_cast<std::uintmax_t>(std::max(0, m_prefs->minRepSize))) return;
    }
    const std::string name = m_namer.shortenedName(path);
    if (name.empty()) {
        if (m_hooks.sounds != nullptr) m_hooks.sounds->beep();
        return;
    }
    m_hooks.timers->stopConfirmation();
    if (m_hooks.sounds != nullptr) m_hooks.sounds->stop(EngineSound::ReplayCanBeSaved);

    std::string folder = m_prefs->repPath[static_cast<std::size_t>(currentGame())];
    if (folder.empty()) folder = fs::path(path).parent_path().string();
    // Moving needs a folder to move to; without one the replay is saved in place.
    if (m_prefs->moveReplays && hasMoveFolder()) {
        folder = m_prefs->pathToMoveReplaysTo;
        if (m_moveIntoNewFolder) {
            folder = JoinFolder(folder, cleanFolderName(m_newFolderName));
            std::error_code ec;
            if (!fs::is_directory(folder, ec) && !fs::create_directory(folder, ec)) return;
        }
    }
    const std::string extension = m_replays.game(currentGame()).Extension;
    const std::string destination = FreeFileName(folder, name, extension, [](const fs::path& p) {
                                        std::error_code ec;
                                        return fs::exists(p, ec);
                                    }).string();
    const bool saved = renameWithStatistics(path, destination);
    if (saved) {
        play(EngineSound::Saved, m_prefs->replaySaved);
        // The next new last replay is a new game, whichever way this one was
        // saved: that is when the plug-ins start recording again.
        m_armed = true;
    }
    // A replay that was not saved has no name for the video to take.
    if (m_hooks.listener != nullptr) m_hooks.listener->notify(false, true, saved ? destination : std::string());
}

bool AutoSaveEngine::renameWithStatistics(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty() || !exists(from)) return false;
    // Only a move that happened counts: an existing file of that name stays
    // as it is and is not taken for the saved replay.
    if (!platform::MoveFileNoReplace(from, to) || !exists(to)) return false;
    const int saved = m_store.get(keys::Saved) + 1;
    if (m_hooks.view != nullptr) m_hooks.view->savedCountChanged(saved);
    const std::string line = m_hooks.today() + " - " + "Replay Saved:" + " " + to;
    m_log.push_back(line);
    if (m_hooks.view != nullptr) m_hooks.view->logLineAdded(line);
    m_store.set(keys::Saved, saved);
    return true;
}

}  // namespace vx
