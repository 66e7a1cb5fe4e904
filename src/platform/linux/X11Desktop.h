#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// The X11 desktop for programs that drive others: finding windows by title,
// the active window's names, and synthetic key presses through XTest.
class X11Desktop final {
public:
    struct WindowNames {
        std::string title;
        std::string instance;   // WM_CLASS, first part (Wine: the executable's name)
        std::string className;  // WM_CLASS, second part
    };

    // A connection to $DISPLAY; nullptr when there is no X display.
    static std::unique_ptr<X11Desktop> open();
    ~X11Desktop();
    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    // Whether a window with exactly this title exists.
    bool windowTitled(std::string_view title);
    // The window that has the focus.
    std::optional<WindowNames> activeWindow();
    // Presses or releases the key of a Windows virtual key code; false when
    // the key has no code on this keyboard or XTest is missing.
    bool key(int virtualKey, bool down);

private:
    struct Connection;
    explicit X11Desktop(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> m_x;
};

}  // namespace vx::platform
