#pragma once

// Saved fuzz inputs (seeds, and inputs that once failed) replayed as
// ordinary tests.
#include <filesystem>
#include <initializer_list>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace vx::test {

// Runs check on every saved input of the folders (relative to the source
// tree); the number of inputs.
template <typename Check>
int forEachSavedInput(std::initializer_list<const char*> folders, Check check) {
    int count = 0;
    for (const char* folder : folders) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            EXPECT_TRUE(check(readFile(e.path()))) << e.path();
            ++count;
        }
    }
    return count;
}

}  // namespace vx::test
