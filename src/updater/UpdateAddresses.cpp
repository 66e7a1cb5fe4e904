/*
 * Builds the update site's request addresses from the configured site, encodes query values, and
 * recovers a file name from a download address. An unset site yields empty addresses throughout.
 */
#include "updater/UpdateAddresses.h"

#include <cstdio>

#include "core/Text.h"

namespace vx {

std::string UrlEncode(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // Each byte is escaped on its own, so UTF-8 "é" becomes "%C3%A9".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '*' || c == '@') {
            out += ch;
        } else if (c == ' ') {
            out += "%20";
        } else {
            char hex[4];
            // Four chars hold "%", two hex digits and the terminating NUL; "/" (0x2F) becomes
            // "%2F".
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

std::string SitePage(std::string_view site, std::string_view path) {
    std::string base(text::trim(site));
    if (base.empty()) return {};
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + std::string(path);
}

std::string InfoRequestAddress(std::string_view site, std::string_view installedVersion, bool silent) {
    const std::string page = SitePage(site, "/updater/getinfo.php");
    if (page.empty()) return {};
    return page + "?rver=" + UrlEncode(installedVersion) + (silent ? "&sm=1" : "");
}

std::string UsageReportAddress(std::string_view site, std::string_view userId, int lastViewedGame,
                               std::string_view version) {
    const std::string page = SitePage(site, "/VX_stats.php");
    if (page.empty()) return {};
    return page + "?u=" + UrlEncode(userId) + "&g=" + std::to_string(lastViewedGame) +
           "&l=" + std::to_string(userId.size()) + "&v=" + UrlEncode(version);
}

std::string UrlFileName(std::string_view address) {
    const std::size_t slash = address.find_last_of('/');
    std::string name(slash == std::string_view::npos ? address : address.substr(slash + 1));
    // Only "%20" is decoded, and the search resumes past the blank just written: "a%20b%20c.zip"
    // gives "a b c.zip".
    for (std::size_t at = name.find("%20"); at != std::string::npos; at = name.find("%20", at + 1)) {
        name.replace(at, 3, " ");
    }
    return name;
}


}  // namespace vx
