/*
 * Builds test zip archives with libzip from in-memory entries (folders, files or Unix symbolic
 * links). Also produces a shell script that logs its arguments, working folder and listing, then
 * exits with a chosen status.
 */
#include "support/ZipWriter.h"

#include <zip.h>

#include <sys/stat.h>

namespace vx::test {

void WriteZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // If the archive cannot be created, nothing is written and the caller is not told.
    if (z == nullptr) return;
    for (const ZipEntry& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            zip_dir_add(z, e.name.c_str(), ZIP_FL_ENC_RAW);
            continue;
        }
        // With freep 0 libzip does not take the buffer. It is read at zip_close, and the entries
        // outlive that call.
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_RAW | ZIP_FL_OVERWRITE);
        if (e.link && index >= 0) {
            // The Unix mode sits in the high 16 bits of the external attributes. S_IFLNK marks a
            // link whose target is the entry's bytes.
            zip_file_set_external_attributes(z, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(S_IFLNK | 0777) << 16);
        }
    }
    zip_close(z);
}

std::string SetupScript(const std::filesystem::path& log, int status) {
    return "#!/bin/sh\necho \"$@\" >> '" + log.string() + "'\npwd >> '" + log.string() + "'\nls >> '" + log.string() +
           "'\nexit " + std::to_string(status) + "\n";
}

}  // namespace vx::test
