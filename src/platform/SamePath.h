#pragma once

#include <filesystem>

namespace vx::platform {

// Whether two paths name the same folder (or file): the same object on disk
// when both exist, else the same path once "." and ".." parts and trailing
// separators are taken out. "/games/replays" and "/games/replays/" match.
bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace vx::platform
