// libFuzzer target: any bytes as a downloaded cheater-list page.
#include <cstddef>
#include <cstdint>

#include "FuzzCheaterPageInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readCheaterPageInput(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
