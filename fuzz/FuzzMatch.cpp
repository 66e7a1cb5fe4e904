// libFuzzer target: any bytes read for the facts of a replay's body.
#include "FuzzMatchInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vx::GameCatalogue games;
    vx::fuzz::readMatchInput(games, data, size);
    return 0;
}
