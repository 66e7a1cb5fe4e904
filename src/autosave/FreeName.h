#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace vx {

// The name a file is saved under when its generated name is taken: stem +
// extension, else stem + " {0}" + extension, " {1}", and so on — the first
// one taken() says is free. The engine, AutoRename and the video plug-in
// all name files this way.
std::filesystem::path FreeFileName(const std::filesystem::path& folder, const std::string& stem,
                                   const std::string& extension,
                                   const std::function<bool(const std::filesystem::path&)>& taken);

}  // namespace vx
