#pragma once

#include <zip.h>

#include <memory>

namespace vx {

// Owners of libzip's handles. An archive opened for reading is discarded,
// never written back.
struct ZipDiscarder {
    void operator()(zip_t* z) const {
        if (z != nullptr) zip_discard(z);
    }
};
struct ZipFileCloser {
    void operator()(zip_file_t* f) const {
        if (f != nullptr) zip_fclose(f);
    }
};
using ZipArchivePtr = std::unique_ptr<zip_t, ZipDiscarder>;
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileCloser>;

}  // namespace vx
