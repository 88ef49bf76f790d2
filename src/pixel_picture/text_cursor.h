#pragma once

#include <cstdint>
#include <optional>

#include "console/cell.h"
#include "console/key.h"
#include "pixel_picture/pixel_picture.h"

namespace brix {

// The cursor while a line is read, one rule for every front end that draws pixels. It is
// drawn over the picture, never into it: an underline over the two bottom pixel rows of its
// cell, as the PC's text cursor stands, in light grey whatever the cell's colour, since a
// password's echo is black and its cursor must still show. It blinks, lit for the first
// half of each period counted from the moment it appears or moves, so that it shows at once
// wherever a key has just put it. Like a desktop terminal's, it stops blinking a while after
// the last move and stays lit: a prompt that nobody types at then costs no wake-ups at all.
inline constexpr int kCursorPixelRows = 2;
inline constexpr std::uint8_t kCursorColour = 7;
inline constexpr Micros kCursorBlinkPeriod{1'070'000};
inline constexpr int kCursorBlinks = 10;
// The last blink ends lit, and it stays so.
inline constexpr Micros kCursorBlinkTimeout = kCursorBlinkPeriod * kCursorBlinks;

// The cursor's pixels in the picture of a mode.
constexpr PixelRect cursor_rect(const ModeGeometry& mode, Position cell) {
    return {(cell.col - 1) * mode.cell_width, cell.row * mode.cell_height - kCursorPixelRows,
            mode.cell_width, kCursorPixelRows};
}

// Whether the cursor is lit this long after it appeared or moved.
constexpr bool cursor_lit(Micros since_moved) {
    return since_moved >= kCursorBlinkTimeout ||
           since_moved % kCursorBlinkPeriod < kCursorBlinkPeriod / 2;
}

// When the cursor next turns on or off after `since_moved`, counted as that is, or none once
// it has stopped blinking: a front end that draws it need wake only then.
constexpr std::optional<Micros> next_cursor_edge(Micros since_moved) {
    if (since_moved >= kCursorBlinkTimeout) return std::nullopt;
    constexpr Micros kHalf = kCursorBlinkPeriod / 2;
    return (since_moved / kHalf + 1) * kHalf;
}

}  // namespace brix
