#include "pixels/letterbox.h"

#include <algorithm>

namespace brix {

Letterbox fit_picture(int window_width, int window_height, int picture_width, int picture_height) {
    const int scale = std::max(1, std::min(window_width / std::max(1, picture_width),
                                           window_height / std::max(1, picture_height)));
    const int width = picture_width * scale;
    const int height = picture_height * scale;
    // Halving rounds towards zero, so an odd leftover puts the extra bar pixel on the right
    // and bottom, and a negative one crops as evenly.
    return {scale, {(window_width - width) / 2, (window_height - height) / 2, width, height}};
}

PixelRect Letterbox::place(const PixelRect& part) const {
    return {picture.x + part.x * scale, picture.y + part.y * scale, part.width * scale,
            part.height * scale};
}

}  // namespace brix
