#include "pixels/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace brix {
namespace {

// Centred; halving rounds towards zero, so an odd leftover puts the extra bar pixel on the
// right and bottom, and a negative one crops as evenly.
Letterbox centred(int room_width, int room_height, int picture_width, int picture_height,
                  int width, int height) {
    return {picture_width, picture_height,
            {(room_width - width) / 2, (room_height - height) / 2, width, height}};
}

// a * b / c rounded down, for sizes whose product may not fit an int.
int scaled(int a, int b, int c) {
    return static_cast<int>(std::int64_t{a} * b / std::max(1, c));
}

}  // namespace

Letterbox fit_whole_scale(int room_width, int room_height, int picture_width, int picture_height) {
    const int scale = std::max(1, std::min(room_width / std::max(1, picture_width),
                                           room_height / std::max(1, picture_height)));
    return centred(room_width, room_height, picture_width, picture_height, picture_width * scale,
                   picture_height * scale);
}

Letterbox fit_picture(int room_width, int room_height, int picture_width, int picture_height) {
    const Letterbox whole =
        fit_whole_scale(room_width, room_height, picture_width, picture_height);
    const bool inside = whole.placed.width <= room_width && whole.placed.height <= room_height;
    const bool fills = 4 * std::int64_t{whole.placed.width} >= 3 * std::int64_t{room_width} ||
                       4 * std::int64_t{whole.placed.height} >= 3 * std::int64_t{room_height};
    if (inside && fills) return whole;
    // The side that runs out of room first is filled; the other keeps the picture's shape.
    const bool width_decides =
        std::int64_t{room_width} * picture_height <= std::int64_t{room_height} * picture_width;
    const int width =
        width_decides ? room_width : scaled(room_height, picture_width, picture_height);
    const int height =
        width_decides ? scaled(room_width, picture_height, picture_width) : room_height;
    return centred(room_width, room_height, picture_width, picture_height, width, height);
}

PixelRect Letterbox::place(const PixelRect& part) const {
    const int left = placed.x + scaled(part.x, placed.width, picture_width);
    const int top = placed.y + scaled(part.y, placed.height, picture_height);
    const int right = placed.x + scaled(part.x + part.width, placed.width, picture_width);
    const int bottom = placed.y + scaled(part.y + part.height, placed.height, picture_height);
    return {left, top, right - left, bottom - top};
}

}  // namespace brix
