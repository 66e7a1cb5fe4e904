#pragma once

#include "replays/ReplaySource.h"

namespace vx {

// The file a reader works on. `wide` is set when the caller named the file by
// a UTF-16 path (the info-tip library does): the raw read then reads from the
// start only, reads no rating marker and reports a failing read to the user.
struct ReplayInput {
    ReplaySource& source;
    bool wide = false;
};

}  // namespace vx
