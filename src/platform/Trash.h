#pragma once

#include <filesystem>
#include <string>

namespace vx::platform {

// The desktop's trash. The program sends files and folders there instead of
// deleting them for good; tests put a recording one in its place.
class Trash {
public:
    virtual ~Trash() = default;
    // Moves a file or folder to the trash. Empty on success, else the reason.
    virtual std::string moveToTrash(const std::filesystem::path& path) = 0;
};

}  // namespace vx::platform
