#pragma once

#include <string>
#include <string_view>

#include "replays/ReadResult.h"
#include "replays/match/MatchFacts.h"

namespace vx {

struct ReplayContext;
struct ReplaySummary;

// Files larger than this are not read for their body ("damaged").
inline constexpr std::uint64_t kMatchFileLimit = std::uint64_t{64} << 20;

// One file's match facts and whether the file could be read at all.
struct MatchRead {
    ReadStatus file = ReadStatus::Valid;  // Missing when there is no such file
    std::string reason;                   // why the file is not a replay, when it is not
    MatchFacts facts;
};

// Reads a replay's header through the dispatcher (or, for a file beginning
// with the Forged Alliance text, its own header) and then its body, once,
// from one read of the file.
MatchRead ReadMatch(ReplayContext& ctx, const std::string& path);

// The same for a file's bytes held in memory; name gives the file name and
// its extension.
MatchRead ReadMatchBytes(ReplayContext& ctx, std::string_view bytes, const std::string& name);

// The body of a replay whose header was already summarised: `file` holds the
// whole file. The rating markers appended by the program are left out when
// the body reads whole without them.
MatchFacts ReadMatchBody(std::string_view file, const ReplaySummary& summary);

// The body of the replay at path, whose header the caller has read already
// (its summary); a Forged Alliance file reads its own header. A file that
// cannot be read whole counts as damaged.
MatchFacts ReadMatchFile(const std::string& path, const ReplaySummary& summary);

// Whether the file's bytes begin as a Forged Alliance replay.
bool IsForgedAllianceReplay(std::string_view head);

}  // namespace vx
