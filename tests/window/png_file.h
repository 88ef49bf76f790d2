#pragma once

#include <filesystem>

#include "window/window_frontend.h"

namespace brix::testing {

// Writes the pixels as a PNG image of 8-bit RGB; false when the file cannot be written.
bool write_png(const std::filesystem::path& path, const WindowPixels& image);

}  // namespace brix::testing
