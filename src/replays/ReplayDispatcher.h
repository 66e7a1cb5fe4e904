#pragma once

#include <string>
#include <string_view>

#include "replays/ReplaySource.h"

namespace vx {

struct ReplayContext;

// Reads any supported replay into ctx.summary, choosing the reader by the
// file's extension. Returns true when the file exists but is not a valid
// replay; false on success and also, without reading, for a file that cannot
// be found. With show set the replay view shows the result (or is cleared with
// "Invaild Replay file!"). widePath, when given, names the file instead of path
// and switches the raw read to its shared-read form: from the start only, no
// rating marker (the info-tip library passes the path it receives this way).
bool ReadReplay(ReplayContext& ctx, const std::string& path, bool show, unsigned options,
                std::u16string_view widePath = {});

// The same on an already opened source; name gives the file name and the
// extension. ReadReplay opens the file and calls this.
bool ReadReplaySource(ReplayContext& ctx, ReplaySource& source, const std::string& name,
                      bool show, unsigned options, bool wide);

// The part of a path after its last separator.
std::string ReplayFileName(std::string_view path);
// The extension of a path in lower case, with the dot; empty when it has none.
std::string ReplayExtension(std::string_view path);

}  // namespace vx
