#include <filesystem>

#include <gtest/gtest.h>

#include "FuzzCheaterPageInput.h"
#include "FuzzDatabaseInput.h"
#include "support/TempDir.h"

namespace vx {
namespace {

// Runs check on every saved input of the folders; the number of inputs.
template <typename Check>
int forEachSavedInput(std::initializer_list<const char*> folders, Check check) {
    int count = 0;
    for (const char* folder : folders) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            EXPECT_TRUE(check(test::readFile(e.path()))) << e.path();
            ++count;
        }
    }
    return count;
}

// Saved database fuzz inputs read as ordinary tests.
TEST(FuzzDatabaseInputs, SavedInputsRoundTrip) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-xml", "fuzz/regressions-xml"}, fuzz::readDatabaseInput), 0);
}

// Saved cheater-list page inputs: every entry read is one the lists accept.
TEST(FuzzDatabaseInputs, SavedCheaterPagesGiveSoundEntries) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-page", "fuzz/regressions-page"}, fuzz::readCheaterPageInput), 0);
}

}  // namespace
}  // namespace vx
