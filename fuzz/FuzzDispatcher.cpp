// libFuzzer target: any bytes, read as a replay of any extension.
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const vx::GameCatalogue games;
    vx::fuzz::readFuzzInput(games, data, size);
    return 0;
}
