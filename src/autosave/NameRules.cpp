/*
 * Code-point helpers for replay names: removing characters or substrings, trimming a final {digit}
 * and tag brackets, and finding which clan list entry a player name carries, case-insensitively.
 */
#include "autosave/NameRules.h"

#include "core/Text.h"

namespace vx::naming {

namespace {

constexpr std::u32string_view kLeadingTagChars = U"'-[^_`{|";
constexpr std::u32string_view kTrailingTagChars = U"'-]^_`|}";

}  // namespace

bool IsLetterOrDigit(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

std::u32string RemoveChars(std::u32string_view text, std::u32string_view chars) {
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (chars.find(c) == std::u32string_view::npos) out.push_back(c);
    }
    return out;
}

std::u32string RemoveAll(std::u32string_view text, std::u32string_view what) {
    std::u32string out(text);
    if (what.empty()) return out;
    for (std::size_t at = out.find(what); at != std::u32string::npos; at = out.find(what, at)) {
        out.erase(at, what.size());
    }
    return out;
}

std::u32string CurlyDigitCleanup(std::u32string name) {
    const std::size_t n = name.size();
    // Only a single digit counts: "Bo{7}" becomes "Bo", while "A{12}" and a bare "{7}" stay as
    // they are.
    if (n > 3 && name[n - 3] == U'{' && name[n - 2] >= U'0' && name[n - 2] <= U'9' && name[n - 1] == U'}') {
        name.resize(n - 3);
    }
    return name;
}

std::u32string TagCleanup(std::u32string tag) {
    // Each end loses at most one character, and the two ends use different sets, so "[ABC]"
    // becomes "ABC".
    if (!tag.empty() && kLeadingTagChars.find(tag.front()) != std::u32string_view::npos) tag.erase(0, 1);
    if (!tag.empty() && kTrailingTagChars.find(tag.back()) != std::u32string_view::npos) tag.pop_back();
    return tag;
}

std::optional<std::size_t> MatchClanList(const std::vector<std::string>& list, std::u32string_view name) {
    const std::u32string upper = text::toUpper(name);
    // Counting down from size() tries the last entry first, so a later entry wins when several
    // match.
    for (std::size_t k = list.size(); k-- > 0;) {
        const std::u32string entry = text::toUpper(text::toUtf32(list[k]));
        const std::size_t l = entry.size();
        if (l == 0 || l > upper.size()) continue;
        // A prefix match needs a name longer than the entry; both are uppercased, so the entry
        // "[ab]" matches "[AB]Joe".
        if (l < upper.size() && !IsLetterOrDigit(entry.back()) && upper.compare(0, l, entry) == 0) return k;
        // A suffix match may span the whole name, so the entry "-X" also matches a name that is
        // just "-x".
        if (!IsLetterOrDigit(entry.front()) && upper.compare(upper.size() - l, l, entry) == 0) return k;
    }
    return std::nullopt;
}

}  // namespace vx::naming
