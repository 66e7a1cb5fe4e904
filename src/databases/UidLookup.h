#pragma once

#include <string>
#include <vector>

namespace vx {

class DatabaseTable;

// The names a table knows for an identity.
struct UidMatches {
    std::vector<std::string> exact;
    std::vector<std::string> closest;  // same first six UID characters
    std::vector<std::string> other;    // same first four, not six; may end with "..."

    // The text the player panel shows: exact names, then "@@", "@C@" or
    // "@O@" marker lines before the prefix matches (CR LF line breaks).
    std::string displayText() const;
};

// Lines joined with CR LF.
std::string JoinLines(const std::vector<std::string>& lines);

// The exact names: the block whose head UID equals uid without regard to case.
std::vector<std::string> ExactNames(const DatabaseTable& table, const std::string& uid);

// Prefix matching: names of blocks whose UID shares the first four characters
// of uid (padded to eight), "closest" when six match. A name is listed only
// when it does not occur as a substring of the lists or of exclusion. At most
// limit names (a block's alias may pass it by one), then "..." ends the other list.
void PrefixMatches(const DatabaseTable& table, const std::string& uid, int limit,
                   const std::string& exclusion, UidMatches& out);

}  // namespace vx
