/*
 * Finds a clan tag in player names: tagOf looks a name up in the Allowed list and then the
 * Forbidden list, and otherwise scans for a separator near the front or the end. teamTag runs
 * tagOf over a team's names and retries with pass 2 when the pass 1 tags differ. Both share
 * m_lastTagWasPrefix, which each scan hit sets, so results depend on earlier calls.
 */
#include "autosave/ClanTagDetector.h"

#include <algorithm>

#include "autosave/NameRules.h"
#include "core/Text.h"

namespace vx {

using namespace naming;

namespace {

bool isSeparator(char32_t c) {
    return kTagSeparators.find(c) != std::u32string_view::npos;
}

}  // namespace

ClanTagDetector::NameTag ClanTagDetector::tagOf(const std::u32string& name, int pass) {
    NameTag out;
    if (const auto k = MatchClanList(m_allowed, name)) {
        // A list hit returns the list's own spelling, cleaned, with raw unset, so teamTag never
        // learns it again.
        out.tag = TagCleanup(text::toUtf32(m_allowed[*k]));
        return out;
    }
    if (MatchClanList(m_forbidden, name)) return out;

    const std::size_t length = name.size();
    bool found = false;
    std::u32string raw;
    if (pass == 1 || !m_lastTagWasPrefix) {
        // A tag in front: a separator at positions 2 to 8 after a letter or digit.
        bool seen = false;
        // Index 0 is never tested, so a leading bracket may open the tag; indices 1 to 7 are
        // tested, and raw keeps everything up to and including the first separator found after a
        // letter or digit.
        for (std::size_t i = 2; i <= std::min<std::size_t>(8, length); ++i) {
            const char32_t c = name[i - 1];
            if (IsLetterOrDigit(c)) seen = true;
            if (isSeparator(c) && seen) {
                raw = name.substr(0, i);
                found = true;
                m_lastTagWasPrefix = true;
                break;
            }
        }
    }
    // Pass 1 scans the end only when the front gave nothing. Pass 2 scans it when the flag is set,
    // reading the flag after the front scan may have set it. Because the loop clears found on
    // every step, only an end hit counts in that case.
    const bool suffixScan = pass == 1 ? !found : m_lastTagWasPrefix;
    if (suffixScan) {
        // A tag at the end: a separator before letters or digits, the last
        // character never tested.
        bool seen = false;
        // The scan walks from index length-2 down to 0, so the last character is never tested and
        // names of 0 or 1 characters are not scanned; raw runs from the separator to the end.
        for (std::size_t i = length >= 1 ? length - 1 : 0; i >= 1; --i) {
            found = false;
            const char32_t c = name[i - 1];
            if (IsLetterOrDigit(c)) seen = true;
            if (isSeparator(c) && seen) {
                raw = name.substr(i - 1);
                found = true;
                m_lastTagWasPrefix = false;
                break;
            }
        }
    }
    if (found) {
        out.tag = TagCleanup(raw);
        out.raw = raw;
    }
    return out;
}

std::u32string ClanTagDetector::teamTag(const std::vector<std::u32string>& names) {
    if (names.empty()) return {};
    // The first name only sets the tag the others must match; its raw is never learnt.
    const NameTag first = tagOf(names[0], 1);
    if (names.size() == 1) return first.tag;
    std::optional<std::u32string> learnt;
    bool agree = true;
    for (std::size_t k = 1; k < names.size(); ++k) {
        const NameTag t = tagOf(names[k], 1);
        // learnt keeps the raw tag of the last later name whose tag came from scanning.
        if (t.raw) learnt = t.raw;
        if (!text::iequals(t.tag, first.tag)) agree = false;
    }
    std::u32string team = first.tag;
    // When pass 1 disagrees, every name is tagged again in pass 2, and one case-insensitive
    // mismatch leaves no team tag.
    if (!agree) {
        const NameTag second = tagOf(names[0], 2);
        team = second.tag;
        for (std::size_t k = 1; k < names.size(); ++k) {
            const NameTag t = tagOf(names[k], 2);
            if (t.raw) learnt = t.raw;
            if (!text::iequals(t.tag, second.tag)) {
                team.clear();
                break;
            }
        }
    }
    // The raw, uncleaned text is learnt, and only for a team of two or more that has a tag.
    if (!team.empty() && learnt) m_allowed.push_back(text::fromUtf32(*learnt));
    return team;
}

}  // namespace vx
