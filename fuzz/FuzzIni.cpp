// libFuzzer target: any bytes as an INI file.
#include <cstddef>
#include <cstdint>

#include "FuzzIniInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readIniInput(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
