/*
 * Tests SageRandom: the six-word state built from a seed, the first outputs for fixed seeds, the
 * carry from word 5 into word 4 when it wraps, and RandomBelow. Every expectation is an exact
 * 32-bit constant, so any change to the arithmetic shows.
 */
#include "replays/SageRandom.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

// Expected words worked out step by step from the generator's description.
TEST(SageRandom, SeedingAddsTheSixConstants) {
    // Seed 0 leaves the six constants as they are. Seed -1 adds 0xFFFFFFFF to word 0: 0xF22D0E56 +
    // 0xFFFFFFFF wraps to 0xF22D0E55.
    const SageRandom r(0);
    EXPECT_EQ(r.words(), (std::array<std::uint32_t, 6>{0xF22D0E56, 0x883126E9, 0xC624DD2F,
                                                      0x0702C49C, 0x9E353F7D, 0x6FDF3B64}));
    const SageRandom negative(-1);
    EXPECT_EQ(negative.words()[0], 0xF22D0E55u);
}

TEST(SageRandom, FirstOutputsForKnownSeeds) {
    struct Case {
        std::int32_t seed;
        std::array<std::uint32_t, 4> outputs;
    };
    const Case cases[] = {
        {0, {0x559A51ED, 0x274EA7F5, 0xE827F7E0, 0x76B65632}},
        {21160562, {0x5D2BA099, 0x41CB3B4F, 0x2EC980D0, 0x15A1CA4E}},
        {-872810282, {0x1D7626F1, 0xE2D01183, 0x86D666AF, 0xDBBECF82}},
    };
    for (const auto& c : cases) {
        SageRandom r(c.seed);
        // The four outputs are checked in order from one generator, so each depends on the state
        // the previous call left.
        for (std::uint32_t expected : c.outputs) EXPECT_EQ(r.NextRandom(), expected) << c.seed;
    }
}

TEST(SageRandom, CounterWrapCarriesIntoTheNextWord) {
    // This seed starts w5 at 0xFFFFFFFF: the first step wraps it and bumps w4.
    SageRandom r(-1876900709);
    EXPECT_EQ(r.NextRandom(), 0xB65EED8Fu);
    // Word 5 goes from 0xFFFFFFFF to 0 on the first step, then reaches 3 after four steps. Word 0
    // ends up equal to the last output.
    EXPECT_EQ(r.words()[5], 0u);
    EXPECT_EQ(r.NextRandom(), 0xF9FEC8AEu);
    EXPECT_EQ(r.NextRandom(), 0x6F52F9CEu);
    EXPECT_EQ(r.NextRandom(), 0x66D71A8Au);
    EXPECT_EQ(r.words(), (std::array<std::uint32_t, 6>{0x66D71A8A, 0xF78420BC, 0x822FEF9C,
                                                      0x507B999B, 0x2E56041B, 0x3}));
}

TEST(SageRandom, RandomBelowIsTheRemainderOfNPlusOne) {
    SageRandom a(0);
    SageRandom b(0);
    // Two generators with the same seed stay in step, so RandomBelow(n) equals the next output
    // modulo n + 1. RandomBelow(1) can therefore give 0 or 1.
    EXPECT_EQ(a.RandomBelow(1000), b.NextRandom() % 1001);
    EXPECT_EQ(a.RandomBelow(1), b.NextRandom() % 2);
}

}  // namespace
}  // namespace vx
