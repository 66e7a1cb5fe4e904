#pragma once

#include <string_view>

namespace vx::platform {

// Whether an address may carry what must not travel in the clear (updates,
// the usage report): https, or plain http to the loopback host (a server on
// this machine).
bool IsSecureWebAddress(std::string_view address);

// Whether a redirect from one address to another may be followed by a client
// that uses secure addresses only: the target must be secure, and a hop that
// leaves https must stay on https (the loopback exception is only for an
// address configured as plain http, never for a hop off https).
bool IsAllowedSecureRedirect(std::string_view from, std::string_view to);

}  // namespace vx::platform
