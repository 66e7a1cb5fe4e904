#pragma once

#include <array>
#include <cstdint>

namespace vx {

struct ReplayRead;

// The SAGE games' own random number generator: six 32-bit words seeded from
// the game seed and stepped with an add-with-carry chain.
class SageRandom final {
public:
    explicit SageRandom(std::int32_t seed);

    std::uint32_t NextRandom();
    // NextRandom() mod (n + 1).
    std::uint32_t RandomBelow(std::uint32_t n) { return NextRandom() % (n + 1); }

    const std::array<std::uint32_t, 6>& words() const { return m_w; }

private:
    std::array<std::uint32_t, 6> m_w{};
};

// Replays the generator from the summary's seed to reveal the factions and
// colours that players left to chance; sets RevealedRandom and RevealMarker.
void RevealRandomChoices(ReplayRead& read);
// Forgets any earlier reveal.
void ClearRevealed(ReplayRead& read);

}  // namespace vx
