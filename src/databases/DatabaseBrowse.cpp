/*
 * Implements the Database window's rules on a DatabaseTable by row position. Column 0 holds the
 * UID, column 1 the name and column 2 the description. A block is a head row with a non-blank UID
 * followed by alias rows whose UID cell is blank. headOf finds a row's head, and deleteRow,
 * whoisIdentity and locateName build on it. Name searches hand the table's findRow an upper-cased
 * needle with contains set, so matches ignore case.
 */
#include "databases/DatabaseBrowse.h"

#include "core/Text.h"
#include "databases/DatabaseTable.h"

namespace vx::browse {

namespace {

// A whitespace-only UID cell counts as blank, so an alias row holding a single space still belongs
// to the block above.
bool blank(std::string_view s) { return text::trim(s).empty(); }

// upper must already be upper-cased; only the name cell is converted here.
bool nameHolds(const DatabaseTable& table, std::size_t row, const std::string& upper) {
    return text::toUpper(table.cell(row, 1)).find(upper) != std::string::npos;
}

}  // namespace

std::optional<std::size_t> findUid(const DatabaseTable& table, std::optional<std::size_t> selected,
                                   std::string_view needle) {
    const std::size_t n = table.rowCount();
    if (n == 0) return std::nullopt;
    // The search wraps around the table. With 10 rows and row 7 selected it tries rows 8, 9, 0, …
    // 7, so the selected row itself comes last. A selected last row wraps to 0, and with nothing
    // selected the search starts at row 0.
    const std::size_t start = selected ? (*selected + 1) % n : 0;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t row = (start + k) % n;
        if (text::istartsWith(table.cell(row, 0), needle)) return row;
    }
    return std::nullopt;
}

std::optional<std::size_t> findName(const DatabaseTable& table, std::string_view needle) {
    if (table.rowCount() == 0) return std::nullopt;
    // An empty needle would match every name, so it lands on row 0 without scanning.
    if (needle.empty()) return std::size_t{0};
    const long row = table.findRow(1, 0, 0, true, text::toUpper(needle));
    if (row < 0) return std::nullopt;
    return static_cast<std::size_t>(row);
}

std::optional<std::size_t> findNextName(const DatabaseTable& table, std::size_t selected, std::string_view needle) {
    // A selection on the last row, or past it, leaves nothing below to search.
    if (selected + 1 >= table.rowCount()) return std::nullopt;
    const long row = table.findRow(1, selected + 1, 0, true, text::toUpper(needle));
    if (row < 0) return std::nullopt;
    return static_cast<std::size_t>(row);
}

std::optional<std::size_t> findPreviousName(const DatabaseTable& table, std::size_t selected,
                                            std::string_view needle) {
    const std::string upper = text::toUpper(needle);
    // Clamping to rowCount keeps a stale selection in range. Decrementing in the test visits
    // selected-1 down to 0 without the unsigned index wrapping, and with selected 0 the loop never
    // runs.
    for (std::size_t row = std::min(selected, table.rowCount()); row-- > 0;) {
        if (nameHolds(table, row, upper)) return row;
    }
    return std::nullopt;
}

std::optional<std::size_t> headOf(const DatabaseTable& table, std::size_t row) {
    if (row >= table.rowCount()) return std::nullopt;
    // Counts r from row down to 0 inclusive. Starting at row+1 with a post-decrement lets the
    // unsigned counter stop after 0.
    for (std::size_t r = row + 1; r-- > 0;) {
        if (!blank(table.cell(r, 0))) return r;
    }
    return std::nullopt;
}

void deleteRow(DatabaseTable& table, std::size_t row) {
    if (row >= table.rowCount()) return;
    const bool head = !blank(table.cell(row, 0));
    // Only an alias directly below takes over the head's UID and description, becoming the new
    // head. Without this hand-over those aliases would fall into the block above.
    if (head && row + 1 < table.rowCount() && blank(table.cell(row + 1, 0))) {
        table.setCell(row + 1, 0, table.cell(row, 0));
        if (table.columnCount() > 2) table.setCell(row + 1, 2, table.cell(row, 2));
    }
    table.deleteRow(row);
    table.modified = true;
}

std::optional<std::string> whoisIdentity(DatabaseTable& table, std::size_t row, bool pad) {
    const auto head = headOf(table, row);
    if (!head) return std::nullopt;
    std::string uid = text::trim(table.cell(*head, 0));
    // For example, a head UID "1A2B" becomes "00001A2B" and is written back, so the table keeps
    // the padded form. The value is trimmed before padding, and UIDs of eight or more characters
    // are left unchanged.
    if (pad && uid.size() < 8) {
        uid.insert(std::size_t{0}, 8 - uid.size(), '0');
        table.setCell(*head, 0, uid);
        table.modified = true;
    }
    return uid;
}

std::optional<std::size_t> locateName(const DatabaseTable& table, std::string_view needle,
                                      std::string_view playerUid) {
    const std::string upper = text::toUpper(needle);
    // Compared with case against the first four characters of the head's UID. A playerUid shorter
    // than four compares its whole length.
    const std::string wanted(playerUid.substr(0, 4));
    std::size_t from = 0;
    while (from < table.rowCount()) {
        const long found = table.findRow(1, from, 0, true, upper);
        if (found < 0) return std::nullopt;
        const auto row = static_cast<std::size_t>(found);
        const auto head = headOf(table, row);
        if (head && table.cell(*head, 0).substr(0, 4) == wanted) return row;
        // A hit in another player's block resumes the search one row below it, so each row is
        // tried at most once.
        from = row + 1;
    }
    return std::nullopt;
}

}  // namespace vx::browse
