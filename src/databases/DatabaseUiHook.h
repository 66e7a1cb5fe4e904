#pragma once

#include <string>

namespace vx {

// What the player databases tell the user, raised by the windows. The default
// does nothing, for the command-line tool and the tests.
class DatabaseUiHook {
public:
    virtual ~DatabaseUiHook() = default;
    // Status bar message panel (panel 4).
    virtual void messagePanel(const std::string&) {}
    // Caption of the wait panel.
    virtual void waitLabel(const std::string&) {}
    virtual void showWait(bool) {}
    // Status bar panel 6: the icon of the game being loaded (-1 none).
    virtual void loadingGameIcon(int) {}
    virtual void error(const std::string&) {}
    virtual void warning(const std::string&) {}
    virtual void beep() {}
    // The Database window shows the page of this database page number.
    virtual void showGamePage(int) {}
    // Sends a folder to the desktop's trash; false when there is none (the
    // caller then deletes it).
    virtual bool moveToTrash(const std::string&) { return false; }
};

}  // namespace vx
