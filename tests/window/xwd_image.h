#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "window/window_frontend.h"

namespace brix::testing {

// The pixels of an X window dump, as xwd writes it from a TrueColor screen of 24 or 32
// bits a pixel; nothing when the bytes are not such a dump.
std::optional<WindowPixels> parse_xwd(std::span<const std::uint8_t> bytes);

}  // namespace brix::testing
