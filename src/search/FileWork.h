#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vx {

namespace platform {
class Trash;
}

// The Find window's work on found files: copy or move them into a folder, or
// send them to the trash. Nothing is replaced without asking, nothing is
// deleted for good, and every file that fails says why.
class FileWork final {
public:
    enum class Kind { Copy, Move, Trash };
    enum class Clash { Replace, Skip, Cancel };

    struct Failure {
        std::filesystem::path file;
        std::string reason;
    };
    struct Outcome {
        // Where each handled file went (the old path for the trash), in order.
        std::vector<std::pair<std::filesystem::path, std::filesystem::path>> done;
        std::vector<Failure> failures;
        bool cancelled = false;
    };

    // Asked when the destination already exists.
    using AskClash = std::function<Clash(const std::filesystem::path& existing)>;
    // Told after each file; false cancels the rest.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;

    // Renames a file whose name holds "=" to the name with "-" in their place
    // (never over an existing file); the new path, or the old one when the
    // name has no "=" or the rename is refused.
    static std::filesystem::path RenameEqualsSigns(const std::filesystem::path& file);

    static Outcome Run(Kind kind, const std::vector<std::filesystem::path>& files,
                       const std::filesystem::path& target, platform::Trash* trash, const AskClash& ask,
                       const Progress& progress = {});
};

}  // namespace vx
