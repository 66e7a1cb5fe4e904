#pragma once

#include <cstdint>
#include <string>

namespace vx {

// What the plug-in host asks of the program around it: drawing the plug-in
// pages (the Options window; the command line only records), messages and
// system-wide hot keys. Pages are numbered from 1 in the order they were
// added. (Waiting is PluginCalls'.)
class PluginPageHost {
public:
    virtual ~PluginPageHost() = default;

    virtual std::uintptr_t mainWindow() { return 0; }
    virtual void pageAdded(int page, const std::string& caption) = 0;
    virtual void descriptionSet(int page, const std::string& text) = 0;
    virtual void statusSet(int page, const std::string& text, std::uint32_t colourBgr) = 0;
    virtual void tabCaptionSet(int page, const std::string& text) = 0;
    virtual void tabIconSet(int page, int icon) = 0;
    // Every plug-in page goes (the host unloads).
    virtual void pagesRemoved() = 0;
    // kind: 0 information, 1 warning, 2 error.
    virtual void message(int kind, const std::string& text) = 0;
    // Grabs the hot key of a settings word under the host's id; false when
    // the key cannot be had.
    virtual bool grabHotKey(int id, int word) {
        (void)id;
        (void)word;
        return false;
    }
    virtual void releaseHotKey(int id) { (void)id; }
};

}  // namespace vx
