#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx::test {

// A fresh folder under the system temp folder, removed with everything in it
// when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes a file below the folder (creating parents) and returns its path.
    std::filesystem::path write(const std::string& name, std::string_view bytes) const;
    // Writes a file anywhere (creating parents).
    static void writeTo(const std::filesystem::path& file, std::string_view bytes);

private:
    std::filesystem::path m_path;
};

std::string readFile(const std::filesystem::path& path);

}  // namespace vx::test
