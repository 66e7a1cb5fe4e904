/*
 * Declares the files port on the real file system; each override maps one port call onto
 * std::filesystem or the platform's no-replace move.
 */
#pragma once

#include "pellor/PellorPorts.h"

namespace vx::pellor {

// The files port on the real file system.
class SystemFiles final : public FilesPort {
public:
    bool isDirectory(const std::filesystem::path& folder) override;
    bool createDirectory(const std::filesystem::path& folder) override;
    std::vector<File> list(const std::filesystem::path& folder) override;
    bool exists(const std::filesystem::path& file) override;
    // False when the destination is taken or the move fails; the file then stays where it was.
    bool moveNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
    std::filesystem::file_time_type now() override;
};

}  // namespace vx::pellor
