#include <gtest/gtest.h>

#include "FuzzCheaterPageInput.h"
#include "FuzzDatabaseInput.h"
#include "support/SavedInputs.h"

namespace vx {
namespace {

using test::forEachSavedInput;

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
