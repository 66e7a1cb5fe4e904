/*
 * Finds the names a database table holds for a UID and formats them for the player panel. Names
 * sit in blocks: a head row with the UID, then alias rows with a blank UID. ExactNames takes the
 * matching block, and PrefixMatches collects blocks that share four or six leading characters.
 * displayText joins the lists with the markers that BuildPlayerPanel reads.
 */
#include "databases/UidLookup.h"

#include "core/Text.h"
#include "databases/DatabaseTable.h"

namespace vx {

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string UidMatches::displayText() const {
    const std::string mark = closest.empty() ? "" : "C";
    std::string exactPart;
    if (!exact.empty()) {
        // For example, exact A, closest B and other C give "A\r\n@C@\r\nB\r\n@O@\r\nC". Without
        // closest names, the marker after A is "@@". Exact names alone end in "@@", which the
        // panel skips as a trailing marker.
        exactPart = JoinLines(exact) + "\r\n@" + mark + "@\r\n";
    } else if (!closest.empty() || !other.empty()) {
        exactPart = "@@\r\n";
    }
    std::string closestPart = JoinLines(closest);
    if (mark == "C" && !other.empty()) closestPart += "\r\n@O@\r\n";
    return exactPart + closestPart + JoinLines(other);
}

std::vector<std::string> ExactNames(const DatabaseTable& table, const std::string& uid) {
    std::vector<std::string> names;
    const auto head = table.findUpperUid(text::toUpper(uid));
    if (!head) return names;
    names.push_back(table.row(*head).name);
    for (std::size_t i = *head + 1; i < table.rowCount(); ++i) {
        const DbRow& r = table.row(i);
        if (!text::trim(r.uid).empty()) break;
        names.push_back(r.name);
    }
    return names;
}

void PrefixMatches(const DatabaseTable& table, const std::string& uid, int limit,
                   const std::string& exclusion, UidMatches& out) {
    if (limit <= 0) return;
    // A UID shorter than eight characters gets leading zeros first, so "ABC" is matched on 0000
    // and 00000A.
    std::string padded = text::toUpper(uid);
    if (padded.size() < 8) padded.insert(0, 8 - padded.size(), '0');
    const std::string four = padded.substr(0, 4);
    const std::string six = padded.substr(0, 6);
    std::string closestText = JoinLines(out.closest);
    std::string otherText = JoinLines(out.other);
    int count = 0;

    // Names are matched as substrings of the joined texts, so a name contained in one already
    // listed, or in exclusion, is skipped.
    auto known = [&](const std::string& name) {
        return otherText.find(name) != std::string::npos ||
               closestText.find(name) != std::string::npos ||
               exclusion.find(name) != std::string::npos;
    };
    auto add = [&](bool closest, const std::string& name) {
        if (known(name)) return;
        auto& list = closest ? out.closest : out.other;
        std::string& listText = closest ? closestText : otherText;
        if (!list.empty()) listText += "\r\n";
        listText += name;
        list.push_back(name);
        ++count;
    };
    auto stop = [&] { out.other.push_back("..."); };

    for (const std::size_t head : table.headsWithPrefix(four)) {
        const DbRow& h = table.row(head);
        // A whole block is closest or other, decided by its head row's first six characters.
        const bool closest = text::toUpper(h.uid).substr(0, 6) == six;
        add(closest, h.name);
        for (std::size_t i = head + 1; i < table.rowCount(); ++i) {
            const DbRow& r = table.row(i);
            if (!text::trim(r.uid).empty()) break;
            add(closest, r.name);
            if (count >= limit) {
                stop();
                return;
            }
        }
        if (count >= limit) {
            stop();
            return;
        }
    }
}

}  // namespace vx
