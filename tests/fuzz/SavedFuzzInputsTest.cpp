// The saved inputs of the fuzz targets for the update answer, the INI
// reader, the command server's lines and the shared UID archives, each
// checked as its target checks it.
#include <gtest/gtest.h>

#include "FuzzCommandInput.h"
#include "FuzzIniInput.h"
#include "FuzzUidShareInput.h"
#include "FuzzUpdateAnswerInput.h"
#include "support/SavedInputs.h"

namespace vx {
namespace {

using test::forEachSavedInput;

TEST(SavedFuzzInputs, UpdateAnswers) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-answer", "fuzz/regressions-answer"}, fuzz::readUpdateAnswerInput), 0);
}

TEST(SavedFuzzInputs, IniFiles) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-ini", "fuzz/regressions-ini"}, fuzz::readIniInput), 0);
}

TEST(SavedFuzzInputs, CommandServerLines) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-command", "fuzz/regressions-command"}, fuzz::readCommandInput), 0);
}

TEST(SavedFuzzInputs, SharedUidArchives) {
    EXPECT_GT(forEachSavedInput({"fuzz/seeds-share", "fuzz/regressions-share"}, fuzz::readUidShareInput), 0);
}

}  // namespace
}  // namespace vx
