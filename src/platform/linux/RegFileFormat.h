#pragma once

#include <filesystem>
#include <string>

#include "platform/MemoryRegistry.h"

namespace vx::platform {

// The text format of Wine's registry files ("WINE REGISTRY Version 2"):
// [Key\\Path] lines followed by "Name"="value" lines. String values (plain
// and expandable) are kept; other value types are skipped.
namespace regfile {

// Reads a file into reg under root; key paths get prefix in front. Returns
// false when the file cannot be read (a damaged line is skipped, not fatal).
bool load(const std::filesystem::path& file, RegistryRoot root, MemoryRegistry& reg,
          std::string_view prefix = {});
// Parses the text of such a file.
void parse(std::string_view text, RegistryRoot root, MemoryRegistry& reg,
           std::string_view prefix = {});

// Escapes a key path or value for the file format.
std::string escape(std::string_view value);

}  // namespace regfile

}  // namespace vx::platform
