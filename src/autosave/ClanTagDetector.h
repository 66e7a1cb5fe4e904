#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vx {

// Finds the clan tag a team's players share ("[OOE]Alpha" and "[OOE]Beta"
// give "OOE"), from the Allowed and Forbidden clan lists or by scanning the
// names for a tag separator. Tags confirmed by scanning are learnt into the
// Allowed list. Remembers for the whole run whether the last tag found by
// scanning stood in front of a name, which steers the second, stricter pass.
class ClanTagDetector {
public:
    ClanTagDetector(std::vector<std::string>& allowed, const std::vector<std::string>& forbidden)
        : m_allowed(allowed), m_forbidden(forbidden) {}

    struct NameTag {
        std::u32string tag;                // cleaned; empty when none
        std::optional<std::u32string> raw;  // as found by scanning
    };

    // The tag of one name in pass 1 or 2.
    NameTag tagOf(const std::u32string& name, int pass);
    // The tag all names of a team share, or empty (learns into Allowed).
    std::u32string teamTag(const std::vector<std::u32string>& names);

    bool lastTagWasPrefix() const { return m_lastTagWasPrefix; }
    void setLastTagWasPrefix(bool prefix) { m_lastTagWasPrefix = prefix; }

private:
    std::vector<std::string>& m_allowed;
    const std::vector<std::string>& m_forbidden;
    bool m_lastTagWasPrefix = false;
};

}  // namespace vx
