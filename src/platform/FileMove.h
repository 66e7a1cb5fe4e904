#pragma once

#include <filesystem>
#include <string>

namespace vx::platform {

// Moves a file to a new name, also onto another file system, the way the
// file manager moves: an existing destination is never replaced. False when
// the file was not moved (it then stays where it was).
bool MoveFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a file to a new name without ever replacing an existing one: the
// copy is written under a temporary name beside the destination and renamed
// into place only when it is whole. Empty on success, else the reason
// ("exists" when the destination is taken).
std::string CopyFileNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vx::platform
