/*
 * Tests ReadReplayBytes and ReadReplayTail against in-memory and failing sources. The fixture
 * wraps a string in a MemoryReplaySource and a ReplayInput, then forwards the options, the
 * from-end flag, the quick size and the limit. Every read shares one ReplaySummary, so a test can
 * check whether a read changed Rating. The cases cover block-sized reads, reads from the end, the
 * three-byte rating marker, the wide form and failed reads.
 */
#include "replays/ReplayBytes.h"

#include <gtest/gtest.h>

#include "replays/ReadOptions.h"
#include "replays/ReplaySummary.h"
#include "support/FakeHooks.h"

namespace vx {
namespace {

class ReplayBytesTest : public ::testing::Test {
protected:
    ReplaySummary rec;

    std::string read(std::string_view file, unsigned options, bool fromEnd, std::size_t quick,
                     std::size_t limit, bool wide = false) {
        MemoryReplaySource src(file);
        ReplayInput in{src, wide};
        return ReadReplayBytes(in, rec, options, fromEnd, quick, limit);
    }
};

TEST_F(ReplayBytesTest, ReadsWholeBlocksUntilTheLimit) {
    const std::string file(10000, 'a');
    // The expected sizes are whole multiples of 1600. A 1024 limit still gets one full 1600-byte
    // block, and 4080 needs three blocks (4800). With kQuickHeaderCheck, the same 4080 limit
    // yields a single block.
    EXPECT_EQ(read(file, 0, false, 256, 1024).size(), 1600u);
    EXPECT_EQ(read(file, 0, false, 256, 4080).size(), 4800u);
    EXPECT_EQ(read(file, kQuickHeaderCheck, false, 256, 4080).size(), 1600u);
    // When the quick size and the limit both exceed the file, all 10000 bytes come back. A
    // 100-byte file gives its 100 bytes, and an empty file gives an empty string.
    EXPECT_EQ(read(file, 0, false, 327680, 327680).size(), 10000u);
    EXPECT_EQ(read(std::string(100, 'b'), 0, false, 256, 1024).size(), 100u);
    EXPECT_EQ(read("", 0, false, 256, 1024), "");
}

TEST_F(ReplayBytesTest, FromTheEndReadsTheLastLimitBytes) {
    std::string file(5000, 'a');
    file += "0123456789";
    // Of the 5010 bytes, only the last ten (the limit) are returned.
    EXPECT_EQ(read(file, 0, true, 10, 10), "0123456789");
    EXPECT_EQ(read("short", 0, true, 31, 31), "");  // seek before the start fails
}

TEST_F(ReplayBytesTest, TailIsTheLastBytesWithoutTheRating) {
    MemoryReplaySource src(std::string(5000, 'a') + "FOOTERxyzR07");
    ReplayInput in{src, false};
    // The tail is the final 6 bytes of the source. The wide form, or a source shorter than the
    // request, gives an empty string.
    EXPECT_EQ(ReadReplayTail(in, 6), "xyzR07");
    ReplayInput wide{src, true};
    EXPECT_EQ(ReadReplayTail(wide, 6), "");
    MemoryReplaySource shortSource("abc");
    ReplayInput shortInput{shortSource, false};
    EXPECT_EQ(ReadReplayTail(shortInput, 31), "");
}

TEST_F(ReplayBytesTest, RatingMarker) {
    struct Case {
        const char* tail;
        int rating;
    };
    // Only an uppercase R followed by two digits sets Rating. Any other last three bytes set it to
    // 0, not leave it at 55.
    const Case cases[] = {{"R07", 7}, {"R99", 99}, {"Rx7", 0}, {"r07", 0}, {"X07", 0}, {"R 7", 0}};
    for (const auto& c : cases) {
        // Resetting to 55 before each read shows whether a read wrote 0 or left Rating alone.
        rec.Rating = 55;
        read(std::string(2000, 'a') + c.tail, 0, false, 256, 1024);
        EXPECT_EQ(rec.Rating, c.rating) << c.tail;
    }
}

TEST_F(ReplayBytesTest, QuickCheckAndTinyFilesLeaveTheRatingAlone) {
    rec.Rating = 55;
    read(std::string(2000, 'a') + "R07", kQuickHeaderCheck, false, 256, 1024);
    EXPECT_EQ(rec.Rating, 55);
    read("R07", 0, false, 256, 1024);  // not longer than three bytes
    EXPECT_EQ(rec.Rating, 55);
}

TEST_F(ReplayBytesTest, WideFormReadsFromTheStartOnlyWithoutRating) {
    rec.Rating = 55;
    const std::string file = std::string(2000, 'a') + "R07";
    // The wide form still returns one 1600-byte block but leaves Rating at 55. A from-end read in
    // the wide form gives nothing.
    EXPECT_EQ(read(file, 0, false, 256, 1024, true).size(), 1600u);
    EXPECT_EQ(rec.Rating, 55);
    EXPECT_EQ(read(file, 0, true, 31, 31, true), "");
}

// Reports an open, valid source of 5000 bytes whose every readAt fails, so reads reach their error
// path.
class FailingSource final : public ReplaySource {
public:
    bool isOpen() const override { return true; }
    ReadResult openResult() const override { return ReadResult::Valid(); }
    std::optional<std::uint64_t> size() override { return 5000; }
    std::optional<std::size_t> readAt(std::uint64_t, char*, std::size_t) override {
        return std::nullopt;
    }
};

TEST_F(ReplayBytesTest, ReadErrorsGiveNothingAndKeepTheRating) {
    rec.Rating = 55;
    FailingSource src;
    ReplayInput in{src, false};
    // A failed block read gives an empty string and does not touch Rating, in both the narrow and
    // the wide form.
    EXPECT_EQ(ReadReplayBytes(in, rec, 0, false, 256, 1024), "");
    EXPECT_EQ(rec.Rating, 55);
    ReplayInput wide{src, true};
    EXPECT_EQ(ReadReplayBytes(wide, rec, 0, false, 256, 1024), "");
}

}  // namespace
}  // namespace vx
