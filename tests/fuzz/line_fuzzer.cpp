// libFuzzer's entry point for line reading alone; see line_harness.h.
#include <cstddef>
#include <cstdint>

#include "line_harness.h"

// NOLINTNEXTLINE(readability-identifier-naming): the name libFuzzer calls
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    brix::fuzz::run_line_reading_on({data, size});
    return 0;
}
