#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "pellor/PellorPorts.h"

namespace vx::pellor {

// The video auto-saver: starts the capture program's recording when a game
// starts and, when its replay is saved, stops it and names the newest video
// after the replay.
class Pellor final {
public:
    enum Status : int {
        Ready = 0,
        NotFound = 1,
        Recording = 2,
        Saving = 3,
        NotStarted = 4,
        WaitingForGame = 5,
        Saved = 6,
        NoProfileFolder = 7,
        Renamed = 8,
        NotRenamed = 9,
        NoDisplay = 10,  // no X display in this session
        None = 255,
    };

    static constexpr const char* kCaption = "GameCam Video Autosaver\r\n(version 1.1)";
    // The tab is named after the library's file: "Plugin - " and its name.
    static constexpr const char* kTabCaptionLead = "Plugin - ";
    static constexpr const char* kDefaultLibraryName = "Pellor.so";
    static constexpr int kTabIcon = 30;
    // Where the recorder can be downloaded; empty while no real address is
    // known, and then no address is shown.
    static constexpr const char* kSite = "";
    static constexpr const char* kProfileFolder = "generals";
    // "Can't save this video. Check Vantrix->Options->" + the tab + " status for details".
    std::string saveError() const;
    std::string tabCaption() const { return kTabCaptionLead + m_libraryName; }
    // The library's own file name, as the host loaded it.
    void setLibraryName(std::string name) { m_libraryName = std::move(name); }

    // videoFolder: the capture program's video folder as a native path
    // (empty when it has none).
    Pellor(DesktopPort& desktop, ClockPort& clock, StatusPort& status, FilesPort& files,
           std::filesystem::path videoFolder);

    void init();
    void statusChanged(bool startRecording, bool stopAndSave, const std::string& replayPath);

    // The text and colour a status is shown with ("Current Status: " first).
    static std::string statusText(int status);
    static std::uint32_t statusColour(int status);

    bool recording() const { return m_recording; }
    bool startPending() const { return m_startPending; }
    int lastStatus() const { return m_lastStatus; }

private:
    void show(int status);
    bool makeSureOfProfileFolder();
    void startRecording();
    void stopRecording();
    bool renameVideoAfter(const std::string& replayPath);
    void press(int key, bool down) { m_desktop.key(key, down); }
    bool captureWindowExists();

    DesktopPort& m_desktop;
    ClockPort& m_clock;
    StatusPort& m_status;
    FilesPort& m_files;
    std::filesystem::path m_videoFolder;
    bool m_firstCall = true;
    bool m_recording = false;
    bool m_startPending = false;
    int m_lastStatus = None;
    std::filesystem::file_time_type m_recordingSince{};
    std::set<std::string> m_renamed;  // videos this run has named already
    std::string m_libraryName = kDefaultLibraryName;
};

}  // namespace vx::pellor
