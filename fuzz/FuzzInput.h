#pragma once

// One fuzz input read as a replay: the first byte picks the extension, the read
// options and the ".rec" reader order; the rest is the file. Shared by the
// libFuzzer target and the test that replays saved inputs.
#include <cstddef>
#include <cstdint>
#include <string>

#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/ReplaySource.h"

namespace vx::fuzz {

// True when the input is not a valid replay.
inline bool readFuzzInput(const GameCatalogue& games, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return true;
    static const char* const names[] = {"a.rep", "a.CNC3Replay", "a.BfME2Replay", "a.rec",
                                        "a.SupremeCommanderReplay", "a"};
    const std::string name = names[data[0] % 6];
    const unsigned options = (data[0] >> 3) & 0x1F;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    ReplayContext ctx(games);
    ctx.RecPreference = (data[0] >> 2) & 1;
    MemoryReplaySource source(bytes);
    return !ReadReplaySource(ctx, source, name, options | kBuildGameType, false).valid();
}

}  // namespace vx::fuzz
