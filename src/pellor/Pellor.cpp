/*
 * Drives the capture program by hot keys. statusChanged starts recording when asked and the game
 * window is in front. On stop it waits, sends the stop keys and renames the newest new video after
 * the replay. Each outside effect goes through a port (desktop, clock, status page, files), and
 * the clock's waits block the caller. init must run first, because it creates the status page and
 * resets the state statusChanged reads; show passes a status on only when it differs from the last
 * one.
 */
#include "pellor/Pellor.h"

#include <array>
#include <chrono>
#include <string_view>

#include "autosave/FreeName.h"
#include "core/Text.h"

namespace vx::pellor {

namespace fs = std::filesystem;

namespace {

constexpr std::uint32_t kGreen = 32768;
constexpr std::uint32_t kRed = 255;
constexpr std::uint32_t kGrey = 8421504;

// The capture program's hot keys, as virtual key codes.
constexpr int kBackslash = 220;
constexpr int kKeyR = 82;
constexpr int kEnd = 35;

// A video counts for this recording when written since it started; file
// systems that keep coarse times are allowed two seconds.
constexpr auto kTimeSlack = std::chrono::seconds(2);

// The capture program's videos: "*.avi", in any case.
bool isVideo(std::string_view name) {
    // The length check keeps substr in range, and the comparison ignores case, so ".AVI" counts
    // too.
    return name.size() >= 4 && text::iequals(name.substr(name.size() - 4), ".avi");
}

}  // namespace

Pellor::Pellor(DesktopPort& desktop, ClockPort& clock, StatusPort& status, FilesPort& files, fs::path videoFolder)
    : m_desktop(desktop), m_clock(clock), m_status(status), m_files(files), m_videoFolder(std::move(videoFolder)) {}

std::string Pellor::statusText(int status) {
    // The index is the status value, so this order must follow the status enum; a value outside 0
    // to 10 gives an empty string.
    static const std::array<std::string, 11> texts = {
        "Ready",
        std::string("Warning! GameCam is not found!") +
            (std::string_view(kSite).empty() ? std::string() : std::string("\r\nTo download, visit ") + kSite),
        "Recording...",
        "Saving...",
        "GameCam is not started.\r\nEnable K.O.V.T. to update this status",
        "Waiting for game window will become Active...",
        "Saved",
        "Make sure Your GameCam profile name for CnC is \"generals\"",
        "Video Renamed",
        "File can't be renamed",
        "No X display in this session: GameCam cannot be found or driven from here.",
    };
    if (status < 0 || status >= static_cast<int>(texts.size())) return {};
    return "Current Status: " + texts[static_cast<std::size_t>(status)];
}

std::uint32_t Pellor::statusColour(int status) {
    switch (status) {
        case Ready:
        case Renamed:
            return kGreen;
        case NotFound:
        case NotStarted:
        case NoProfileFolder:
        case NotRenamed:
        case NoDisplay:
            return kRed;
        default:
            return kGrey;
    }
}

void Pellor::show(int status) {
    // Repeating the same status makes no call to the page.
    if (status == m_lastStatus) return;
    m_lastStatus = status;
    m_status.setStatus(statusText(status), statusColour(status));
}

std::string Pellor::saveError() const {
    return "Can't save this video. Check Vantrix->Options->" + tabCaption() + " status for details";
}

void Pellor::init() {
    m_status.addPage(kCaption, tabCaption(), kTabIcon);
    // Reset so that show compares against None rather than whatever was shown before this init.
    m_lastStatus = None;
    m_firstCall = true;
    m_recording = false;
    m_status.setDescription(
        "If K.O.V.T. enabled, every time you start/stop your game, Vantrix will notify this plugin to start/stop "
        "recording your game on video using free version of GameCam." +
        (std::string_view(kSite).empty() ? std::string()
                                         : "\r\nThe free version of GameCam can be downloaded from " + std::string(kSite) +
                                               "."));
    // The checks run in this order and the first one that fails decides the status shown.
    if (m_videoFolder.empty()) {
        show(NotFound);
    } else if (!makeSureOfProfileFolder()) {
        show(NoProfileFolder);
    } else if (!m_desktop.available()) {
        show(NoDisplay);
    } else {
        show(captureWindowExists() ? Ready : NotStarted);
    }
}

bool Pellor::captureWindowExists() {
    return m_desktop.available() && m_desktop.captureWindowExists();
}

bool Pellor::makeSureOfProfileFolder() {
    if (m_videoFolder.empty()) return false;
    // One level only: the video folder itself must be there.
    const fs::path folder = m_videoFolder / kProfileFolder;
    // Checked again after creating, so a create that failed reports false.
    if (!m_files.isDirectory(folder)) m_files.createDirectory(folder);
    return m_files.isDirectory(folder);
}

void Pellor::statusChanged(bool startRecording, bool stopAndSave, const std::string& replayPath) {
    // The request is kept across the early returns below. A start sent while the game is not in
    // front shows WaitingForGame, and a later call starts the recording.
    if (startRecording && !m_recording) m_startPending = true;
    if (!m_desktop.available()) {
        show(NoDisplay);
        return;
    }
    // The capture window is looked for only until the first time it is found.
    if (m_firstCall) {
        if (!m_desktop.captureWindowExists()) {
            show(NotStarted);
            return;
        }
        m_firstCall = false;
    }
    if (!m_desktop.gameWindowInFront()) {
        show(WaitingForGame);
        return;
    }
    if (m_startPending) this->startRecording();
    if (stopAndSave) {
        if (m_recording) {
            m_firstCall = false;
            // Recording continues for 5000 ms after the stop request before the stop keys are
            // sent.
            m_clock.wait(5000);
            stopRecording();
            if (!makeSureOfProfileFolder()) {
                show(NoProfileFolder);
                m_status.error(saveError());
            } else {
                show(renameVideoAfter(replayPath) ? Renamed : NotRenamed);
            }
        } else {
            show(Ready);
        }
    }
    // If start and stop arrive in one call while idle, recording starts, then stops and is renamed
    // in that same call, and this line then shows nothing more.
    if (m_recording) show(Recording);
}

void Pellor::startRecording() {
    m_recording = true;
    m_startPending = false;
    // Taken before any key is sent, so the video this recording writes is dated after it.
    m_recordingSince = m_files.now();
    show(Recording);
    press(kBackslash, true);
    // The start sequence blocks for 500 + 100 + 1000 + 500 = 2100 ms in all.
    m_clock.wait(500);
    press(kKeyR, true);
    m_clock.wait(100);
    press(kKeyR, true);
    m_clock.wait(1000);
    press(kKeyR, false);
    m_clock.wait(500);
    press(kBackslash, false);
}

void Pellor::stopRecording() {
    m_recording = false;
    show(Saving);
    press(kBackslash, true);
    // The stop sequence blocks for 200 + 500 + 500 + 500 + 500 = 2200 ms.
    m_clock.wait(200);
    press(kEnd, true);
    m_clock.wait(500);
    press(kEnd, false);
    m_clock.wait(500);
    press(kEnd, true);
    m_clock.wait(500);
    press(kEnd, false);
    m_clock.wait(500);
    press(kBackslash, false);
    show(Saved);
}

bool Pellor::renameVideoAfter(const std::string& replayPath) {
    if (replayPath.empty()) return false;
    // For "/games/Replays/Last Replay.rep" the name is "Last Replay.rep" and the base is "Last
    // Replay"; a path with no '/' is used whole.
    std::string name = replayPath.substr(replayPath.find_last_of('/') == std::string::npos
                                             ? 0
                                             : replayPath.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    const std::string replayBase = dot == std::string::npos ? name : name.substr(0, dot);

    const fs::path folder = m_videoFolder / kProfileFolder;
    const FilesPort::File* newest = nullptr;
    const std::vector<FilesPort::File> files = m_files.list(folder);
    for (const FilesPort::File& v : files) {
        // Only what this recording wrote: an older video, or one named
        // already, is someone else's.
        if (!isVideo(v.name) || v.written + kTimeSlack < m_recordingSince || m_renamed.count(v.name) != 0) continue;
        if (newest == nullptr || v.written > newest->written) newest = &v;
    }
    if (newest == nullptr) return false;
    // Drops the four characters of ".avi".
    const std::string videoBase = newest->name.substr(0, newest->name.size() - 4);
    // For example "clip001" followed by "Last Replay" gives "clip001Last Replay", and FreeFileName
    // builds the destination from that stem.
    const std::string stem = videoBase + replayBase;
    // A free name can be taken before the move happens; then the move fails and a fresh name is
    // tried, up to five times.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const fs::path destination =
            FreeFileName(folder, stem, ".avi", [this](const fs::path& p) { return m_files.exists(p); });
        if (m_files.moveNoReplace(folder / newest->name, destination)) {
            // The new name is recorded so a later rename never picks this video again.
            m_renamed.insert(destination.filename().string());
            return true;
        }
    }
    return false;
}

}  // namespace vx::pellor
