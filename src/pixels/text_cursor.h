#pragma once

#include <cstdint>

#include "console/cell.h"
#include "console/key.h"
#include "pixels/pixel_picture.h"

namespace brix {

// The cursor while a line is read, one rule for every front end that draws pixels. It is
// drawn over the picture, never into it: an underline over the two bottom pixel rows of its
// cell, as the PC's text cursor stands, in light grey whatever the cell's colour, since a
// password's echo is black and its cursor must still show. It blinks, lit for the first
// half of each period counted from the moment it appears or moves, so that it shows at once
// wherever a key has just put it.
inline constexpr int kCursorPixelRows = 2;
inline constexpr std::uint8_t kCursorColour = 7;
inline constexpr Micros kCursorBlinkPeriod{1'070'000};

// The cursor's pixels in the picture of a mode.
constexpr PixelRect cursor_rect(const ModeGeometry& mode, Position cell) {
    return {(cell.col - 1) * mode.cell_width, cell.row * mode.cell_height - kCursorPixelRows,
            mode.cell_width, kCursorPixelRows};
}

// Whether the cursor is lit this long after it appeared or moved.
constexpr bool cursor_lit(Micros since_moved) {
    return since_moved % kCursorBlinkPeriod < kCursorBlinkPeriod / 2;
}

// When the cursor next turns on or off after `since_moved`, counted as that is: a front end
// that draws it need wake only then.
constexpr Micros next_cursor_edge(Micros since_moved) {
    constexpr Micros kHalf = kCursorBlinkPeriod / 2;
    return (since_moved / kHalf + 1) * kHalf;
}

}  // namespace brix
