#pragma once

namespace vx {

// Option bits of a replay read; callers combine them.
enum ReadOption : unsigned {
    kBuildGameType = 1,       // the dispatcher fills GameType after a successful read
    kNoDatabaseUpdate = 2,    // identities are not filed in the player databases
    kSkipHeaderDetails = 4,   // SAGE: no date, time, recorder slot or C&C3 length
    kFlagsOnly = 8,           // without updates, still look up MapHacker and Special
    kQuickHeaderCheck = 16,   // stop early; quick byte limit; no rating
    kNoRatingMarker = 32,     // the rating marker is not read (Rating stays 0)
};

}  // namespace vx
