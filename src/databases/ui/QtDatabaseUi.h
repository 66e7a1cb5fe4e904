#pragma once

#include "databases/DatabaseUiHook.h"

namespace vx {

class MainWindowHook;
class UserMessages;
namespace platform {
class Trash;
}

// What the player databases tell the user, shown by the main window. Calls
// from a worker thread are carried out on the window's thread.
class QtDatabaseUi final : public DatabaseUiHook {
public:
    QtDatabaseUi(MainWindowHook& window, UserMessages* messages, platform::Trash* trash)
        : m_window(window), m_messages(messages), m_trash(trash) {}

    void messagePanel(const std::string& text) override;
    void waitLabel(const std::string& text) override;
    void showWait(bool shown) override;
    void loadingGameIcon(int icon) override;
    void error(const std::string& text) override;
    void warning(const std::string& text) override;
    void beep() override;
    bool moveToTrash(const std::string& path) override;

private:
    template <typename F>
    void onWindowThread(F&& f);

    MainWindowHook& m_window;
    UserMessages* m_messages;
    platform::Trash* m_trash;
};

}  // namespace vx
