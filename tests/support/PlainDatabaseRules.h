#pragma once

#include <string>
#include <vector>

#include "databases/DatabaseTable.h"
#include "databases/UidLookup.h"

namespace vx::test {

// The player-list rules transcribed as they are written, with plain scans
// over a vector of rows: the reference the indexed implementation must match.
namespace plain {

// Find row: the first row from firstRow on whose cell (upper case) equals or
// contains needle; for column 0 with a prefix length only its first
// prefixLength characters count.
long findRow(const std::vector<DbRow>& rows, int column, std::size_t firstRow,
             std::size_t prefixLength, bool contains, const std::string& needle);

// The add rule on a table of the given type; returns the rows added.
int addPlayer(std::vector<DbRow>& rows, DbType type, const std::string& name,
              const std::string& uid, std::uint32_t colour, const std::string& desc);

// The UID lookup's lists for one table (exact, then prefix matches).
UidMatches lookup(const std::vector<DbRow>& rows, const std::string& uid, int limit,
                  bool prefixMatching);

}  // namespace plain

}  // namespace vx::test
