#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "pixels/letterbox.h"
#include "pixels/pixel_picture.h"
#include "window/window_frontend.h"

namespace brix::testing {

// Whether a window shows the picture as the front end is to show it: enlarged by the
// letterbox's whole scale at its place, every other pixel black. Only the colour counts,
// not the alpha byte a screenshot may lack. Names the first pixel that differs.
inline ::testing::AssertionResult shows_picture(const WindowPixels& window,
                                                const PixelPicture& picture) {
    const Letterbox box =
        fit_picture(window.width, window.height, picture.width(), picture.height());
    constexpr std::uint32_t kRgb = 0x00FFFFFF;
    long differing = 0;
    std::string first;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const int px = x - box.picture.x;
            const int py = y - box.picture.y;
            const bool inside =
                px >= 0 && py >= 0 && px < box.picture.width && py < box.picture.height;
            const std::uint32_t expected =
                inside ? picture.pixel(px / box.scale, py / box.scale) & kRgb : 0;
            const std::uint32_t shown = window.at(x, y) & kRgb;
            if (shown == expected) continue;
            if (differing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "(%d, %d) shows %06X, not %06X", x, y, shown,
                              expected);
                first = text;
            }
        }
    }
    if (differing == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << differing << " pixels of the " << window.width << "x" << window.height
           << " window differ from the picture at scale " << box.scale << "; first " << first;
}

}  // namespace brix::testing
