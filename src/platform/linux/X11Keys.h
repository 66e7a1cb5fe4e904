#pragma once

#include <optional>

namespace vx::platform {

// The X11 key symbol of a Windows virtual key code; nullopt when unknown.
std::optional<unsigned long> KeysymOfVirtualKey(int virtualKey);

}  // namespace vx::platform
