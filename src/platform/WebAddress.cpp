/*
 * Decides from the address text alone, with no name lookup, whether a URL may carry private data:
 * https with something after the scheme, or http whose host is localhost, [::1] or a dotted 127
 * address.
 */
#include "platform/WebAddress.h"

#include "core/Text.h"

namespace vx::platform {

bool IsSecureWebAddress(std::string_view address) {
    const std::string a = text::trim(address);
    if (text::istartsWith(a, "https://")) return a.size() > 8;
    if (!text::istartsWith(a, "http://")) return false;
    // The host: up to the first "/", "?" or "#", without user info and port.
    std::string host = a.substr(7, a.find_first_of("/?#", 7) == std::string::npos ? std::string::npos
                                                                                   : a.find_first_of("/?#", 7) - 7);
    if (const std::size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        return text::istartsWith(host, "[::1]");
    }
    if (const std::size_t colon = host.find(':'); colon != std::string::npos) host = host.substr(0, colon);
    if (text::iequals(host, "localhost")) return true;
    // 127.x.y.z written as an address, not a name that starts with it.
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3 && host.rfind("127.", 0) == 0;
}

bool IsAllowedSecureRedirect(std::string_view from, std::string_view to) {
    if (!IsSecureWebAddress(to)) return false;
    return !text::istartsWith(text::trim(from), "https://") || text::istartsWith(text::trim(to), "https://");
}

}  // namespace vx::platform
