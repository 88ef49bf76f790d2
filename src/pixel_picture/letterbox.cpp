#include "pixel_picture/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace brix {
namespace {

// Centred; halving rounds towards zero, so an odd leftover puts the extra bar pixel on the
// right and bottom, and a negative one crops as evenly.
Letterbox centred(int room_width, int room_height, int picture_width, int picture_height, int width,
                  int height) {
    return {picture_width,
            picture_height,
            {(room_width - width) / 2, (room_height - height) / 2, width, height}};
}

// a * b / c rounded down, for sizes whose product may not fit an int.
int scaled(int a, int b, int c) {
    return static_cast<int>(std::int64_t{a} * b / std::max(1, c));
}

// The first room pixel whose centre lies at or beyond the picture's edge at `edge`: the
// edge enlarged from `length` to `placed`, less half a pixel, rounded up.
int edge_in_room(int edge, int length, int placed) {
    const std::int64_t doubled = std::max(1, length) * std::int64_t{2};
    const std::int64_t over = std::int64_t{edge} * placed * 2 - std::max(1, length);
    return static_cast<int>(over >= 0 ? (over + doubled - 1) / doubled : -(-over / doubled));
}

// The picture's pixel under the room pixel `at` pixels from the enlarged picture's edge,
// by its centre; negative or `length` and beyond off the picture.
int picture_pixel(int at, int length, int placed) {
    const std::int64_t doubled = std::int64_t{2} * std::max(1, placed);
    const std::int64_t centre = (std::int64_t{2} * at + 1) * length;
    return static_cast<int>(centre >= 0 ? centre / doubled : -1);
}

}  // namespace

Letterbox fit_whole_scale(int room_width, int room_height, int picture_width, int picture_height) {
    const int scale = std::max(1, std::min(room_width / std::max(1, picture_width),
                                           room_height / std::max(1, picture_height)));
    return centred(room_width, room_height, picture_width, picture_height, picture_width * scale,
                   picture_height * scale);
}

Letterbox fit_picture(int room_width, int room_height, int picture_width, int picture_height) {
    const Letterbox whole = fit_whole_scale(room_width, room_height, picture_width, picture_height);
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

std::optional<Position> Letterbox::cell_at(int x, int y, const ModeGeometry& geometry) const {
    const int px = picture_pixel(x - placed.x, picture_width, placed.width);
    const int py = picture_pixel(y - placed.y, picture_height, placed.height);
    if (px < 0 || py < 0 || px >= picture_width || py >= picture_height) return std::nullopt;
    const Position cell{py / geometry.cell_height + 1, px / geometry.cell_width + 1};
    if (cell.row > geometry.rows || cell.col > geometry.cols) return std::nullopt;
    return cell;
}

PixelRect Letterbox::place(const PixelRect& part) const {
    const int left = edge_in_room(part.x, picture_width, placed.width);
    const int top = edge_in_room(part.y, picture_height, placed.height);
    const int right = edge_in_room(part.x + part.width, picture_width, placed.width);
    const int bottom = edge_in_room(part.y + part.height, picture_height, placed.height);
    return {placed.x + left, placed.y + top, right - left, bottom - top};
}

}  // namespace brix
