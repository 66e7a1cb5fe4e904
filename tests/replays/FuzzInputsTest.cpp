#include <filesystem>

#include <gtest/gtest.h>

#include "FuzzInput.h"
#include "FuzzMatchInput.h"
#include "support/TempDir.h"

namespace vx {
namespace {

// Saved fuzz inputs (seeds and inputs that once failed) read as ordinary tests:
// each must end as a valid or an invalid replay, without crashing.
TEST(FuzzInputs, SavedInputsReadWithoutCrashing) {
    const GameCatalogue games;
    int count = 0;
    for (const char* folder : {"fuzz/seeds", "fuzz/regressions"}) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            const std::string bytes = test::readFile(e.path());
            fuzz::readFuzzInput(games, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                bytes.size());
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

TEST(FuzzInputs, SeedsAreValidReplays) {
    const GameCatalogue games;
    const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / "fuzz/seeds";
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string bytes = test::readFile(e.path());
        EXPECT_FALSE(fuzz::readFuzzInput(
            games, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()))
            << e.path();
    }
}

// The match target's seeds and the inputs that once failed it: each must end
// with facts that keep what every read promises.
TEST(FuzzInputs, SavedMatchInputsKeepTheirPromises) {
    const GameCatalogue games;
    int count = 0;
    for (const char* folder : {"fuzz/seeds-match", "fuzz/regressions-match"}) {
        const std::filesystem::path dir = std::filesystem::path(VX_SOURCE_DIR) / folder;
        if (!std::filesystem::is_directory(dir)) continue;
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (!e.is_regular_file() || e.path().filename().string()[0] == '.') continue;
            const std::string bytes = test::readFile(e.path());
            const MatchFacts facts =
                fuzz::readMatchInput(games, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            if (std::string(folder) == "fuzz/seeds-match") {
                EXPECT_EQ(facts.Body, BodyStatus::Read) << e.path();
            }
            ++count;
        }
    }
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace vx
