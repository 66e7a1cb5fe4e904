#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx::test {

// One entry of a test archive; names are written as given (hostile ones too).
struct ZipEntry {
    std::string name;   // ending in "/" for a folder
    std::string bytes;
    bool link = false;  // marked as a Unix symbolic link
};

// Writes a zip archive with libzip.
void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

// A setup script for update archives: appends its arguments, its folder and
// what lies there to log, and ends with status.
std::string SetupScript(const std::filesystem::path& log, int status);

}  // namespace vx::test
