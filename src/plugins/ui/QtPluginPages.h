#pragma once

#include <QPointer>

#include <map>
#include <vector>

#include "plugins/PluginPageHost.h"

class QWidget;

namespace vx {

class PageHost;

class PluginPageWidget;
class UserMessages;
namespace platform {
class GlobalHotKeys;
}

// Draws the plug-in pages in the Options window (its PageHost), shows
// plug-in messages and holds their hot keys.
class QtPluginPages final : public PluginPageHost {
public:
    // pages: the window that shows the pages (guard: the same window, so that
    // nothing is drawn on it once it is gone).
    QtPluginPages(PageHost* pages, QWidget* guard, UserMessages& messages, platform::GlobalHotKeys* hotKeys,
                  std::uintptr_t mainWindow);
    ~QtPluginPages() override;

    std::uintptr_t mainWindow() override { return m_mainWindow; }
    void pageAdded(int page, const std::string& caption) override;
    void descriptionSet(int page, const std::string& text) override;
    void statusSet(int page, const std::string& text, std::uint32_t colourBgr) override;
    void tabCaptionSet(int page, const std::string& text) override;
    void tabIconSet(int page, int icon) override;
    void pagesRemoved() override;
    void message(int kind, const std::string& text) override;
    bool grabHotKey(int id, int word) override;
    void releaseHotKey(int id) override;

    // The settings word of a hot key a plug-in holds; 0 when none.
    int wordOf(int id) const;
    PluginPageWidget* page(int number) const;

private:
    PageHost* m_host;
    QPointer<QWidget> m_guard;
    UserMessages& m_messages;
    platform::GlobalHotKeys* m_hotKeys;
    std::uintptr_t m_mainWindow;
    std::vector<QPointer<PluginPageWidget>> m_pages;
    std::map<int, int> m_words;
};

}  // namespace vx
