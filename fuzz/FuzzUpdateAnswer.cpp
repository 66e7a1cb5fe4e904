// libFuzzer target: any bytes as the update site's answer.
#include <cstddef>
#include <cstdint>

#include "FuzzUpdateAnswerInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!vx::fuzz::readUpdateAnswerInput(std::string(reinterpret_cast<const char*>(data), size))) __builtin_trap();
    return 0;
}
