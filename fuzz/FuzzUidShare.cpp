// libFuzzer target: any bytes as a shared UID database archive.
#include <cstddef>
#include <cstdint>

#include "FuzzUidShareInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readUidShareInput(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
