#pragma once

#include <string>
#include <string_view>

#include "replays/ReplayRead.h"
#include "replays/ReplaySource.h"

namespace vx {

struct ReplayContext;

// Reads any supported replay, choosing the reader by the file's extension,
// into a fresh summary that it hands back with the result: valid, not a
// replay (also anything but a regular file), missing or unreadable. A missing
// file is read no further. Nothing is shown: whoever reads shows what it
// got. widePath, when given, names the file instead of path and switches the
// raw read to its shared-read form: from the start only, no rating marker (the
// info-tip library passes the path it receives this way).
ReplayRead ReadReplay(ReplayContext& ctx, const std::string& path, unsigned options,
                      std::u16string_view widePath = {});

// The same on an already opened source; name gives the file name and the
// extension. ReadReplay opens the file and calls this.
ReplayRead ReadReplaySource(ReplayContext& ctx, ReplaySource& source, const std::string& name, unsigned options,
                            bool wide);

// The part of a path after its last separator.
std::string ReplayFileName(std::string_view path);
// The extension of a path in lower case, with the dot; empty when it has none.
std::string ReplayExtension(std::string_view path);

}  // namespace vx
