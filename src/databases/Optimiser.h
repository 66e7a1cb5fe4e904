#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/WorkControl.h"
#include "databases/DatabaseTable.h"

namespace vx {

class PlayerDatabases;

// Progress of an optimisation: current row (0-based), row count, removed so far.
using OptimiseProgress = std::function<void(std::size_t row, std::size_t rows, int removed)>;

// Removes from a UID list every row whose name (without regard to case) is
// already one of the first 101 names of an earlier block with the same four
// first UID characters; a removed head passes its UID to the next alias of
// its block. Returns the rows removed.
int OptimiseTable(DatabaseTable& table, const OptimiseProgress& progress = {});

// The same rule walked row by row as it is written: each block scans the rest
// of the table. Used for tables the fast form does not cover (rows that are
// neither heads nor " " aliases) and to check the fast form.
int OptimiseRowsPlain(std::vector<DbRow>& rows, const OptimiseProgress& progress = {});

// The optimisation of every checked database game's UID list, with the wait
// panel and message texts. Returns the aliases removed.
// A cancel stops between games (each table is optimised whole or not at all).
int OptimiseDatabases(PlayerDatabases& store, WorkControl& work = NoWork());

}  // namespace vx
