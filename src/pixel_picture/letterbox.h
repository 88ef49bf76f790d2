#pragma once

#include <optional>

#include "console/cell.h"
#include "pixel_picture/pixel_picture.h"

namespace brix {

// Where the picture stands in the room it has, in the room's pixels, centred, with black
// bars around it.
struct Letterbox {
    // The picture's own size, in its pixels.
    int picture_width = 0;
    int picture_height = 0;
    // The enlarged picture in the room. Where the room is smaller than a whole-scale picture
    // it is larger than the room and its offsets are negative: the middle shows.
    PixelRect placed;

    // Where a part of the picture, in the picture's pixels, stands in the room: the room's
    // pixels whose centres fall on it, as a nearest-pixel enlargement shows it.
    PixelRect place(const PixelRect& part) const;
    // The cell of a grid of that geometry under a pixel of the room: the cell of the
    // picture's pixel that the room pixel's centre falls on. None on the bars around it.
    std::optional<Position> cell_at(int x, int y, const ModeGeometry& geometry) const;
};

// The largest whole scale, at least 1, so that every pixel stays sharp and square: for a
// window whose size its user chooses.
Letterbox fit_whole_scale(int room_width, int room_height, int picture_width, int picture_height);

// The picture wholly in the room: at the largest whole scale where that reaches three
// quarters of the way across the room or down it; otherwise, as on an upright phone where
// a whole scale would leave most of the width empty or none fits at all, the largest size
// that fits, at a scale that need not be whole.
Letterbox fit_picture(int room_width, int room_height, int picture_width, int picture_height);

}  // namespace brix
