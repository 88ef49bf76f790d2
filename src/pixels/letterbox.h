#pragma once

#include "pixels/pixel_picture.h"

namespace brix {

// Where the picture stands in a window: enlarged by a whole number, so every pixel stays
// sharp and square, and centred, with black bars around it.
struct Letterbox {
    int scale = 1;
    // The scaled picture in window pixels. In a window smaller than the picture it is
    // larger than the window and its offsets are negative: the middle shows.
    PixelRect picture;

    // Where a part of the picture, in the picture's pixels, stands in the window.
    PixelRect place(const PixelRect& part) const;
};

// The largest whole scale, at least 1, at which the picture fits the window.
Letterbox fit_picture(int window_width, int window_height, int picture_width, int picture_height);

}  // namespace brix
