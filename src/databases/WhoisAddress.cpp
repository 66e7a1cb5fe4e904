#include "databases/WhoisAddress.h"

#include "core/Text.h"
#include "databases/DatabaseType.h"
#include "databases/UidAddress.h"
#include "replays/GameClass.h"

namespace vx {

namespace {

// An empty host means no address is configured: the request fails with the
// address it would have opened and nothing is sent.
WhoisTarget onHost(const std::string& host, const std::string& pathAndQuery, bool profile) {
    WhoisTarget t;
    t.profile = profile;
    const std::string h = text::trim(host);
    if (h.empty()) {
        t.error = "Cannot open URL " + pathAndQuery;
        return t;
    }
    t.url = (h.back() == '/' ? h.substr(0, h.size() - 1) : h) + pathAndQuery;
    return t;
}

}  // namespace

std::optional<std::string> CustomWhoisAddress(std::string_view answer) {
    const std::string a = text::trim(answer);
    if (a.empty()) return std::string();
    if (a.find('.') != std::string::npos) {
        if (a.size() > 15) return std::nullopt;
        return a;
    }
    if (a.size() > 8 || !IsHexText(a)) return std::nullopt;
    return UidToDottedAddress(a, true);
}

WhoisTarget WhoisServiceUrl(const std::string& host, const std::string& address) {
    return onHost(host, std::string(kWhoisPath) + "?query=" + text::percentEncode(address), false);
}

WhoisTarget WhoisForIdentity(const GameClass& game, const std::string& identity, const std::string& profileHost,
                             const std::string& whoisHost) {
    if (game.has(kPlayerId)) {
        if (game.ProfileLink.empty()) {
            WhoisTarget t;
            t.profile = true;
            t.error = "Sorry, a link to the ladder server was not provided";
            return t;
        }
        // The value goes in once, where the one %s stands; nothing in it is
        // read as a format.
        std::string path = game.ProfileLink;
        const std::size_t at = path.find("%s");
        const std::string value = text::percentEncode(identity);
        if (at != std::string::npos) path.replace(at, 2, value);
        return onHost(profileHost, path, true);
    }
    const std::string address = UidToDottedAddress(text::trim(identity), true);
    if (address.empty()) {
        WhoisTarget t;
        t.error = "Invalid UID!!! Try again ?";
        return t;
    }
    return WhoisServiceUrl(whoisHost, address);
}

}  // namespace vx
