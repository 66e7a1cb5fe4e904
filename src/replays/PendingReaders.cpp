#include "replays/RecReaders.h"
#include "replays/SupComReader.h"

namespace vx {

// These formats are not read yet: every file is reported as not a replay of them.
bool ReadRolReplay(ReplayContext&, ReplayInput&, unsigned) {
    return true;
}

bool ReadRelicReplay(ReplayContext&, ReplayInput&, unsigned) {
    return true;
}

bool ReadSupComReplay(ReplayContext&, ReplayInput&, unsigned) {
    return true;
}

}  // namespace vx
