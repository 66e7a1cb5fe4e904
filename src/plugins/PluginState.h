#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

// How loading a plug-in slot ended.
enum class PluginState {
    Missing,         // no library file in the plug-in folder
    Disabled,        // plug-ins switched off for this run
    NotLoadable,     // the loader refused it (its reason is the error)
    WrongVersion,    // built for another interface version, or says none
    NoInit,          // no InitPlugin
    MissingEntries,  // an entry the slot needs is not exported
    InitFailed,      // InitPlugin reported an error (or threw)
    Loaded,
    Crashed,         // the plug-in took its process down (command line only)
};

// The word the command line and the Options window use for a state.
std::string_view PluginStateWord(PluginState state);
// The state of a word; Missing for a word that is none.
PluginState PluginStateOfWord(std::string_view word);

// One plug-in page as the host keeps it.
struct PluginPage {
    int number = 0;  // 1 to 4, in the order the pages were added
    std::string caption;
    std::string tabCaption;
    int icon = -1;
    std::string description;
    std::string status;
    std::uint32_t statusColour = 0;
};

// What became of one plug-in slot.
struct PluginSlotReport {
    std::string file;  // the library's file name
    PluginState state = PluginState::Missing;
    std::string error;
    int index = -1;  // the index given to InitPlugin; -1 when it was not called
    std::vector<PluginPage> pages;
};

}  // namespace vx
