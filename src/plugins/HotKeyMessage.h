#pragma once

#include <cstdint>

#include "plugins/VantrixPlugin.h"

namespace vx {

// The message a plug-in gets for a hot key it holds: the system's hot-key
// message with the id, and the modifiers (Alt 1, Ctrl 2, Shift 4) in the low
// and the virtual key in the high half of the key field. word is the
// settings form of the key (virtual key with 8192 Shift, 16384 Ctrl, 32768 Alt).
VxHotKeyMessage HotKeyMessageOf(int id, int word, std::uint32_t time, std::uintptr_t window = 0);

}  // namespace vx
