// libFuzzer's entry point for the whole system; see system_harness.h.
#include <cstddef>
#include <cstdint>

#include "system_harness.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brix::fuzz::run_system_on({data, size});
    return 0;
}
