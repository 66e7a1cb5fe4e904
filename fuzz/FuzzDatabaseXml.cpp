// libFuzzer target: any bytes as a player database file.
#include <cstddef>
#include <cstdint>

#include "FuzzDatabaseInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readDatabaseInput(std::string(reinterpret_cast<const char*>(data), size))) {
        __builtin_trap();
    }
    return 0;
}
