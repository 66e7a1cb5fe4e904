#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vx::pellor {

// The desktop as Pellor sees it: the capture program's window, the game's
// window in front, and synthetic key presses for virtual key codes.
class DesktopPort {
public:
    virtual ~DesktopPort() = default;
    // False without a display to look at and type into.
    virtual bool available() const = 0;
    virtual bool captureWindowExists() = 0;
    virtual bool gameWindowInFront() = 0;
    virtual void key(int virtualKey, bool down) = 0;
};

// Waiting while the program around the plug-in keeps running.
class ClockPort {
public:
    virtual ~ClockPort() = default;
    virtual void wait(int milliseconds) = 0;
};

// Pellor's page in the program's Options window.
class StatusPort {
public:
    virtual ~StatusPort() = default;
    virtual bool addPage(const std::string& caption, const std::string& tabCaption, int tabIcon) = 0;
    virtual void setDescription(const std::string& text) = 0;
    virtual void setStatus(const std::string& text, std::uint32_t colourBgr) = 0;
    virtual void error(const std::string& text) = 0;
};

// The files Pellor touches: the capture program's videos.
class FilesPort {
public:
    struct File {
        std::string name;
        std::filesystem::file_time_type written;
    };
    virtual ~FilesPort() = default;
    virtual bool isDirectory(const std::filesystem::path& folder) = 0;
    virtual bool createDirectory(const std::filesystem::path& folder) = 0;
    // The regular files of a folder, by name.
    virtual std::vector<File> list(const std::filesystem::path& folder) = 0;
    virtual bool exists(const std::filesystem::path& file) = 0;
    // Renames without ever replacing an existing file.
    virtual bool moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual std::filesystem::file_time_type now() = 0;
};

}  // namespace vx::pellor
