/*
 * Packs a hot key into the message a plug-in receives, reordering the word's modifier bits.
 */
#include "plugins/HotKeyMessage.h"

namespace vx {

namespace {

constexpr std::uint32_t kHotKeyMessage = 0x0312;

}  // namespace

VxHotKeyMessage HotKeyMessageOf(int id, int word, std::uint32_t time, std::uintptr_t window) {
    std::uint32_t modifiers = 0;
    if ((word & 32768) != 0) modifiers |= 1;
    if ((word & 16384) != 0) modifiers |= 2;
    if ((word & 8192) != 0) modifiers |= 4;
    const auto key = static_cast<std::uint32_t>(word & 4095);
    VxHotKeyMessage m{};
    m.window = static_cast<std::uint32_t>(window);
    m.message = kHotKeyMessage;
    m.id = static_cast<std::uint32_t>(id);
    // Ctrl+Shift+F2 (24689) gives modifiers 6 and key 0x71, so 0x00710006.
    m.modifiersAndKey = (key << 16) | modifiers;
    m.time = time;
    return m;
}

}  // namespace vx
