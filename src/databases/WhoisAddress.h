#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

struct GameClass;

// The path and query key of the whois web service; its host is configuration.
inline constexpr std::string_view kWhoisPath = "/cgi-bin/whois.cgi";

// Where a whois request leads: the address to open, or the program's message
// when there is none (nothing is opened then).
struct WhoisTarget {
    std::string url;
    std::string error;
    bool profile = false;  // the game's player-profile page rather than the whois service
};

// The answer to "Custom Whois": an address when it holds a dot (at most 15
// characters), otherwise a UID of at most eight hexadecimal digits turned
// into its dotted address (a shorter UID gets leading zeros). An empty answer
// gives an empty text; an invalid one gives nothing.
std::optional<std::string> CustomWhoisAddress(std::string_view answer);

// The whois service's page for a dotted address on the given host
// ("https://whois.example"); the address is percent-encoded.
WhoisTarget WhoisServiceUrl(const std::string& host, const std::string& address);

// The whois request for an identity of the game: the profile page (host plus
// the game's profile path, its one %s replaced once by the percent-encoded
// value) for games with the player-ID flag, otherwise the whois service for
// the UID padded to eight digits.
WhoisTarget WhoisForIdentity(const GameClass& game, const std::string& identity, const std::string& profileHost,
                             const std::string& whoisHost);

}  // namespace vx
