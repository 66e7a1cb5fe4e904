/*
 * Turns plug-in states into the words the command line and the Options window show, and back, by a
 * linear search of one table that holds each state once with its word.
 */
#include "plugins/PluginState.h"

#include <array>
#include <utility>

namespace vx {

namespace {

constexpr std::array<std::pair<PluginState, std::string_view>, 9> kWords{{
    {PluginState::Missing, "missing"},
    {PluginState::Disabled, "disabled"},
    {PluginState::NotLoadable, "not loadable"},
    {PluginState::WrongVersion, "wrong interface version"},
    {PluginState::NoInit, "no init"},
    {PluginState::MissingEntries, "missing entries"},
    {PluginState::InitFailed, "init failed"},
    {PluginState::Loaded, "loaded"},
    {PluginState::Crashed, "crashed"},
}};

}  // namespace

// A state missing from the table comes out as "missing".
std::string_view PluginStateWord(PluginState state) {
    for (const auto& [s, word] : kWords) {
        if (s == state) return word;
    }
    return "missing";
}

// Matching is exact; for example, "Loaded" with a capital finds nothing and gives Missing.
PluginState PluginStateOfWord(std::string_view word) {
    for (const auto& [s, w] : kWords) {
        if (w == word) return s;
    }
    return PluginState::Missing;
}

}  // namespace vx
