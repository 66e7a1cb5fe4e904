#include <filesystem>

#include <gtest/gtest.h>

#include "FuzzCheaterPageInput.h"
#include "FuzzDatabaseInput.h"
#include "support/TempDir.h"

namespace vx {
namespace {

// Saved database fuzz inputs read as ordinary tests.
TEST(FuzzDatabaseInputs, SavedInputsRoundTrip) {
    int count = 0;
    for (const char* folder : {"fuzz/seeds-xml", "fuzz/regressions-xml"}) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            EXPECT_TRUE(fuzz::readDatabaseInput(test::readFile(e.path()))) << e.path();
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

// Saved cheater-list page inputs: every entry read is one the lists accept.
TEST(FuzzDatabaseInputs, SavedCheaterPagesGiveSoundEntries) {
    int count = 0;
    for (const char* folder : {"fuzz/seeds-page", "fuzz/regressions-page"}) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            EXPECT_TRUE(fuzz::readCheaterPageInput(test::readFile(e.path()))) << e.path();
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace vx
