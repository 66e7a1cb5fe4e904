#pragma once

#include <string_view>

namespace vx::platform {

// Whether an address may carry what must not travel in the clear (updates,
// the usage report): https, or plain http to the loopback host (a server on
// this machine).
bool IsSecureWebAddress(std::string_view address);

}  // namespace vx::platform
