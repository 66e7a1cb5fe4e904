#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// What stands at a path that is not a regular file ("a named pipe", "a
// socket", "a folder", ...); empty for a regular file.
std::string NonRegularFileKind(unsigned mode);

// The whole content of a regular file. Opening never blocks: a pipe, a
// device or a socket in the file's place is refused at once. missing tells a
// file that is not there from one that cannot be read; why says what went
// wrong ("is a named pipe, not a regular file", the system's reason, ...).
struct RegularFileRead {
    bool ok = false;
    bool missing = false;
    std::string bytes;
    std::string why;
};
RegularFileRead ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes = 256ull << 20);

// The content as text, or nullopt when ReadRegularFile fails.
std::optional<std::string> ReadRegularFileText(const std::filesystem::path& file);

// Writes bytes to a new temporary file beside file (a stale one of the same
// name is removed first, so nothing that stands there is written through),
// flushes it to the disk and returns its path; empty with why on failure.
std::filesystem::path WriteTemporarySibling(const std::filesystem::path& file, std::string_view bytes,
                                            std::string_view suffix, std::string& why);

// Replaces file with bytes in one step: a crash at any moment leaves either
// the old or the new content, never a mix. Empty on success, else why not.
std::string ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Flushes a folder's entries (after a rename in it) to the disk.
void SyncFolder(const std::filesystem::path& folder);

}  // namespace vx
