#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

class DatabaseTable;

// The Database window's rules on one table, by row position.
namespace browse {

// Search by UID: the first row whose UID cell begins with text (any case),
// looking below selected to the end, then from the top down to selected.
std::optional<std::size_t> findUid(const DatabaseTable& table, std::optional<std::size_t> selected,
                                   std::string_view text);

// Search by name: the first row from the top whose name holds text (any
// case); row 0 for an empty text.
std::optional<std::size_t> findName(const DatabaseTable& table, std::string_view text);
// "Find next": the same from the row below selected.
std::optional<std::size_t> findNextName(const DatabaseTable& table, std::size_t selected, std::string_view text);
// "Find previous": walks up from the row above selected.
std::optional<std::size_t> findPreviousName(const DatabaseTable& table, std::size_t selected, std::string_view text);

// The head row of the block a row lies in: the row itself, or the nearest
// row above whose UID cell is not blank. None when no head lies above.
std::optional<std::size_t> headOf(const DatabaseTable& table, std::size_t row);

// Deletes a row; a head row followed by an alias of its block hands that
// alias its UID (and description) first, so the block stays.
void deleteRow(DatabaseTable& table, std::size_t row);

// The identity a whois of the row looks up: its head's UID. With pad, a
// shorter UID is padded to eight digits with leading zeros in the table too
// (games whose identities are addresses). None without a head above.
std::optional<std::string> whoisIdentity(DatabaseTable& table, std::size_t row, bool pad);

// Locate name: the first row, from the top, whose name holds text (any case)
// and whose head's first four UID characters equal those of playerUid.
std::optional<std::size_t> locateName(const DatabaseTable& table, std::string_view text, std::string_view playerUid);

}  // namespace browse
}  // namespace vx
