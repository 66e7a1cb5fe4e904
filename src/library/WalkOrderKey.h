#pragma once

#include <string>
#include <string_view>

namespace vx {

// A byte string whose plain byte order (memcmp, as SQLite compares blobs) is
// the order in which the folder walk of a search lists replay files below
// one folder: at each level every sub-folder (in file-list order, depth
// first) before the level's own files (in file-list order). relative is the
// file's path below the folder, with "/" between the parts.
std::string WalkOrderKey(std::string_view relative);

}  // namespace vx
