#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "pixel_picture/pixel_picture.h"
#include "window/window_frontend.h"

namespace brix::testing {

// Where a picture is to stand in a window: its whole scale and its top-left pixel, which is
// left of or above the window's when only the middle fits. Each test writes down its own,
// apart from the front end's fit.
struct Placement {
    int scale = 1;
    int x = 0;
    int y = 0;
};

// The cursor's light grey.
inline constexpr std::uint32_t kCursorRgb = 0xAAAAAA;

// Whether a window shows the picture enlarged as placed, every other pixel black, and over
// it, where one is given, the lit cursor (its rectangle in the picture's pixels). Only the
// colour counts, not the alpha byte a screenshot may lack. Names the first pixel that
// differs.
inline ::testing::AssertionResult shows_picture(const WindowPixels& window,
                                                const PixelPicture& picture, Placement placement,
                                                std::optional<PixelRect> lit_cursor = {}) {
    constexpr std::uint32_t kRgb = 0x00FFFFFF;
    const auto in = [](int at, int from, int length) { return at >= from && at < from + length; };
    long differing = 0;
    std::string first;
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            const int px = (x - placement.x) / placement.scale;
            const int py = (y - placement.y) / placement.scale;
            const bool inside = x >= placement.x && y >= placement.y && px < picture.width() &&
                                py < picture.height();
            std::uint32_t expected = inside ? picture.pixel(px, py) & kRgb : 0;
            if (inside && lit_cursor && in(px, lit_cursor->x, lit_cursor->width) &&
                in(py, lit_cursor->y, lit_cursor->height)) {
                expected = kCursorRgb;
            }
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
           << " window differ from the picture at scale " << placement.scale << " from ("
           << placement.x << ", " << placement.y << ")"
           << (lit_cursor ? " with the cursor lit" : "") << "; first " << first;
}

// The picture, with the cursor over it lit or dark as the blink has it when looked at.
inline ::testing::AssertionResult shows_with_cursor(const WindowPixels& window,
                                                    const PixelPicture& picture,
                                                    Placement placement, PixelRect cursor) {
    if (shows_picture(window, picture, placement, cursor)) return ::testing::AssertionSuccess();
    return shows_picture(window, picture, placement);
}

}  // namespace brix::testing
