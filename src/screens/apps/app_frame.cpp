#include "screens/apps/app_frame.h"

#include <span>

namespace brix {
namespace {

constexpr int kWidth = 80;

// Everything down to the first canvas row, which the rest follow.
constexpr std::array<Step, 7> heading(const AppFrame& frame) {
    const int top = frame.title_row;
    return {{
        step::blocks(top, 1, colours::kGreen, kWidth),
        step::line(top, 30, colours::kYellow, frame.title),
        step::blocks(top + 1, 1, colours::kWhite, kWidth),
        step::line(top + 1, 3, colours::kLightGrey, "Fi"),
        step::hotkey_typing(top + 1, 5, colours::kWhite, "l", frame.file_command),
        step::line(top + 1, 6, frame.file_last_letter, "e"),
        step::blocks(top + 2, 1, colours::kDarkGrey, kWidth),
    }};
}

// A full-width line ends its row only once, so each canvas row starts where the last
// one left the cursor.
constexpr Step kNextCanvasRow = step::blocks_here(kWidth);

}  // namespace

void draw_app_frame(Console& console, const AppFrame& frame) {
    draw(console, heading(frame));
    for (int row = 1; row < frame.canvas_rows; ++row) draw(console, std::span(&kNextCanvasRow, 1));
}

}  // namespace brix
