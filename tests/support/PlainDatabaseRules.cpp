/*
 * Plain linear-scan versions of the player-list rules over a vector of DbRow. A row with a real
 * UID heads a group, and the rows right after it whose UID is blank (a single space when added
 * here) hold further names for that UID. findRow is the shared scanner: lookup uses it for the
 * exact group and then for each prefix group. addPlayer walks the rows itself and inserts at most
 * one row.
 */
#include "support/PlainDatabaseRules.h"

#include "core/Text.h"

namespace vx::test::plain {

namespace {

const std::string& cellOf(const DbRow& r, int column) {
    return column == 0 ? r.uid : (column == 1 ? r.name : r.desc);
}

std::string lines(const std::vector<std::string>& l) {
    return JoinLines(l);
}

}  // namespace

// The cell is upper-cased but the needle is compared as given, so callers pass it upper-case. With
// contains on a four-character prefix and a four-character needle, this amounts to equality of the
// first four characters.
long findRow(const std::vector<DbRow>& rows, int column, std::size_t firstRow,
             std::size_t prefixLength, bool contains, const std::string& needle) {
    for (std::size_t i = firstRow; i < rows.size(); ++i) {
        std::string value = text::toUpper(cellOf(rows[i], column));
        if (column == 0 && prefixLength > 0) value = value.substr(0, prefixLength);
        if (contains ? value.find(needle) != std::string::npos : value == needle) {
            return static_cast<long>(i);
        }
    }
    return -1;
}

int addPlayer(std::vector<DbRow>& rows, DbType type, const std::string& name,
              const std::string& uid, std::uint32_t colour, const std::string& desc) {
    if (!IsValidUid(uid)) return 0;
    const std::size_t before = rows.size();
    if (type == DbType::Uid) {
        std::string prefix;
        for (const DbRow& r : rows) {
            // Continuation rows keep the prefix of the head above them. So a case-insensitive name
            // match anywhere under any UID sharing the first four characters refuses the add.
            if (!r.uid.empty() && r.uid[0] != ' ') prefix = r.uid.substr(0, 4);
            if (prefix == uid.substr(0, 4) && text::iequals(r.name, name)) return 0;
        }
    }
    long head = -1;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].uid == uid) {
            head = static_cast<long>(i);
            break;
        }
    }
    bool known = false;
    bool reachedEnd = false;
    if (head >= 0) {
        known = rows[static_cast<std::size_t>(head)].name == name;
        std::size_t i = static_cast<std::size_t>(head) + 1;
        // Only rows whose UID is exactly one space count as the group here, and the name test is
        // case-sensitive.
        while (i < rows.size() && rows[i].uid == " ") {
            if (rows[i].name == name) known = true;
            ++i;
        }
        reachedEnd = i >= rows.size();
    }
    // A blank name is refused only after both scans have run; the result is the same, since
    // neither scan changes rows.
    if (text::trim(name).empty()) return 0;
    if (known) return 0;
    DbRow row;
    row.uid = head >= 0 ? " " : uid;
    row.name = name;
    if (type == DbType::Special) row.desc = desc;
    if (colour != kNoColour) row.colour = colour;
    // A new name goes directly after the head, ahead of the existing continuation rows, unless the
    // group runs to the table's end. For example, adding y to UID 1 in [1:A, ' ':x, 2:B] gives
    // [1:A, ' ':y, ' ':x, 2:B].
    if (head < 0 || reachedEnd) {
        rows.push_back(row);
    } else {
        rows.insert(rows.begin() + head + 1, row);
    }
    return static_cast<int>(rows.size() - before);
}

UidMatches lookup(const std::vector<DbRow>& rows, const std::string& uid, int limit,
                  bool prefixMatching) {
    UidMatches m;
    const long head = findRow(rows, 0, 0, 0, false, text::toUpper(uid));
    if (head >= 0) {
        m.exact.push_back(rows[static_cast<std::size_t>(head)].name);
        for (std::size_t i = static_cast<std::size_t>(head) + 1;
             i < rows.size() && text::trim(rows[i].uid).empty(); ++i) {
            m.exact.push_back(rows[i].name);
        }
    }
    // When prefix matching is off or the limit is 0, the lookup returns only the exact group.
    if (!prefixMatching || limit == 0) return m;
    const std::string exclusion = lines(m.exact);
    std::string padded = text::toUpper(uid);
    // For example, "1a2b" becomes "00001A2B". Its prefix groups are the UIDs starting "0000", and
    // the closest of them also start "00001A".
    if (padded.size() < 8) padded.insert(std::size_t{0}, 8 - padded.size(), '0');
    int count = 0;
    std::size_t from = 0;
    while (from < rows.size()) {
        const long r = findRow(rows, 0, from, 4, true, padded.substr(0, 4));
        if (r < 0) break;
        const std::size_t h = static_cast<std::size_t>(r);
        const bool closest = text::toUpper(rows[h].uid).substr(0, 6) == padded.substr(0, 6);
        auto add = [&](const std::string& name) {
            // These are substring tests on the joined lists. So a name contained in one already
            // listed (e.g. "Al" after "Alpha") is skipped and not counted, and so are the exact
            // group's own names.
            if (lines(m.other).find(name) != std::string::npos ||
                lines(m.closest).find(name) != std::string::npos ||
                exclusion.find(name) != std::string::npos) {
                return;
            }
            (closest ? m.closest : m.other).push_back(name);
            ++count;
        };
        add(rows[h].name);
        for (std::size_t i = h + 1; i < rows.size() && text::trim(rows[i].uid).empty(); ++i) {
            add(rows[i].name);
            // "..." goes into other as soon as count reaches limit, whether or not more matches
            // follow.
            if (count >= limit) {
                m.other.push_back("...");
                return m;
            }
        }
        if (count >= limit) {
            m.other.push_back("...");
            return m;
        }
        from = h + 1;
    }
    return m;
}

}  // namespace vx::test::plain
