#pragma once

#include <filesystem>

namespace vx::platform {

// Whether another process holds the file open (a game still writing its
// replay). A file that cannot be tested counts as not busy.
bool IsFileBusy(const std::filesystem::path& file);

}  // namespace vx::platform
