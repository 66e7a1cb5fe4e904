/*
 * Implements the six-word generator and uses it to find which faction and colour each
 * random-choice player really got. RevealRandomChoices seeds one SageRandom from the summary's
 * seed and walks the slots in order, drawing for each slot whose faction is -1 or whose colour is
 * negative. Each draw therefore depends on all draws made for earlier slots. Results are written
 * back into the summary, and revealed slots are flagged in RevealedRandom, which ClearRevealed
 * resets at the start of every reveal.
 */
#include "replays/SageRandom.h"

#include "replays/GameClass.h"
#include "replays/ReplayRead.h"

namespace vx {

SageRandom::SageRandom(std::int32_t seed) {
    const auto s = static_cast<std::uint32_t>(seed);
    // Each word is the seed plus its own constant, wrapping modulo 2^32.
    m_w = {s + 0xF22D0E56u, s + 0x883126E9u, s + 0xC624DD2Fu,
           s + 0x0702C49Cu, s + 0x9E353F7Du, s + 0x6FDF3B64u};
}

std::uint32_t SageRandom::NextRandom() {
    auto& w = m_w;
    // The words are summed as a chain from w5 down to w0, each word taking the running sum plus
    // itself plus the carry; the final sum lands in w0 and is returned.
    std::uint32_t a = w[5] + w[4];
    // An unsigned sum that wrapped is smaller than its operands: 0xFFFFFFFF + 2 gives 1, so the
    // carry is 1.
    std::uint32_t carry = (a < w[4] || a < w[5]) ? 1 : 0;
    w[4] = a;
    for (int i = 3; i >= 1; --i) {
        const std::uint32_t old = w[static_cast<std::size_t>(i)];
        a = a + old + carry;
        carry = old > a ? 1 : 0;
        w[static_cast<std::size_t>(i)] = a;
    }
    a = a + w[0] + carry;
    w[0] = a;

    // Count w5 up, carrying into the higher words; a wrap of w1 bumps w0 and a.
    if (++w[5] == 0 && ++w[4] == 0 && ++w[3] == 0 && ++w[2] == 0 && ++w[1] == 0) {
        ++w[0];
        ++a;
    }
    return a;
}

void ClearRevealed(ReplayRead& read) {
    read.RevealedRandom.fill(false);
}

namespace {

// Per game: the lowest faction number a draw can give, how many factions it picks among, and how
// many colours exist.
struct RevealTable {
    int factionBase;
    std::uint32_t factionCount;
    std::uint32_t colourCount;
};

RevealTable revealTable(int game) {
    switch (game) {
        case kZH:
            return {2, 12, 8};
        case kCCG:
            return {2, 3, 8};
        case kCNC3:
            return {6, 3, 8};
        case kROTWK:
            return {3, 7, 10};
        case kBFME:
            return {3, 4, 12};
        case kBFME2:
            return {3, 6, 10};
        default:
            return {0, 0, 0};
    }
}

// Enough draws to find a free colour whenever one exists; only a broken table
// of colours could need more.
constexpr int kMaxColourDraws = 100000;

}  // namespace

void RevealRandomChoices(ReplayRead& read) {
    read.RevealMarker = false;
    ClearRevealed(read);
    auto& rec = read.summary;
    const int game = rec.Game;
    const RevealTable table = revealTable(game);
    // Games with no table entry are left unrevealed, with the flags already cleared.
    if (table.factionCount == 0) return;

    if (game == kBFME) {
        bool humanChoseFaction = false;
        bool anyComputer = false;
        for (const auto& slot : rec.Players) {
            if (slot.Kind == 'H' && slot.Faction > 0) humanChoseFaction = true;
            if (slot.Kind == 'C') anyComputer = true;
        }
        // For kBFME, reveal only when some human chose a faction above 0 and no computer plays.
        if (!humanChoseFaction || anyComputer) return;
    }

    SageRandom random(rec.Seed);
    for (std::size_t i = 0; i < rec.Players.size(); ++i) {
        PlayerSlot& slot = rec.Players[i];
        if (slot.Kind == 'X') continue;
        if (slot.Faction == -1) {
            read.RevealedRandom[i] = true;
            // seed % 7 draws are discarded first; the remainder keeps the seed's sign. Seed 10
            // gives r 3 and three discards, while a negative seed makes one draw, leaves the
            // faction at -1 and leaves the slot unflagged.
            const int r = rec.Seed % 7;
            // Each random slot overwrites the marker, so the last one processed decides it.
            read.RevealMarker = (game == kBFME2 && (r == 0 || r == 1 || r == 6)) ||
                               (game == kBFME && r == 0);
            for (int k = 0; k < r; ++k) random.RandomBelow(1);
            if (r < 0) {
                random.RandomBelow(1);
                read.RevealedRandom[i] = false;
                continue;
            }
            // For kZH, 0..1000 mod 12 plus base 2 gives 2..13. For kROTWK and kBFME2, results
            // above 0 move up one, so base+1 is never drawn: with kBFME2, x 0 gives 3 and x 1
            // gives 5.
            std::uint32_t x = random.RandomBelow(1000) % table.factionCount;
            if (x > 0 && (game == kROTWK || game == kBFME2)) ++x;
            slot.Faction = static_cast<std::int8_t>(static_cast<int>(x) + table.factionBase);
        }
        if (slot.Colour < 0) {
            for (int draw = 0; draw < kMaxColourDraws; ++draw) {
                // RandomBelow(n) yields 0..n, so this draws 0..colourCount-1. The slot's own
                // negative colour never counts as taken; if every draw collides, the colour stays
                // negative.
                const auto c = static_cast<int>(random.RandomBelow(table.colourCount - 1));
                bool taken = false;
                for (const auto& other : rec.Players) {
                    if (other.Kind != 'X' && other.Colour == c) {
                        taken = true;
                        break;
                    }
                }
                if (!taken) {
                    slot.Colour = static_cast<std::int8_t>(c);
                    break;
                }
            }
        }
    }
}

}  // namespace vx
