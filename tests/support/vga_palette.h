#pragma once

#include <cstdint>

namespace brix::testing {

// The standard VGA palette as 0xRRGGBB, by PC colour number: the tests' own copy, written
// apart from the program's table so that a wrong entry there shows.
inline constexpr std::uint32_t kVga[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace brix::testing
