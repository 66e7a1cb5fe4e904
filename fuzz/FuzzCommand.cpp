// libFuzzer target: any bytes as what a command-server client sends.
#include <cstddef>
#include <cstdint>

#include "FuzzCommandInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readCommandInput(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
