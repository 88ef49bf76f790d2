#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "console/drawing.h"

namespace brix {

// The full-width frame of the application screens: a green title bar with its title, a
// white menu bar with the File label, and a dark grey canvas below. The File label's last
// letter is white where the File menu drops down, grey where the label's "l" alone does.
struct AppFrame {
    int title_row;
    std::string_view title;
    int canvas_rows;
    Colour file_last_letter;
    // What a press on the File label types: the command that drops its menu down. Draw's
    // "File" has no letter of its own to type, its File menu being "f".
    std::string_view file_command;
};

namespace frames {
inline constexpr AppFrame kDraw{3, "Draw", 13, colours::kWhite, "f"};
inline constexpr AppFrame kType{4, "Type", 13, colours::kWhite, "f"};
inline constexpr AppFrame kSolitare{3, "Solitare", 24, colours::kLightGrey, "l"};
}  // namespace frames

// Draws over what is there; the cursor ends at column 1 of the row below the canvas.
void draw_app_frame(Console& console, const AppFrame& frame);

// A rectangle of full blocks, one line a row from the top, as the tool strip and the card
// backs are drawn on the canvas.
template <std::size_t Rows>
constexpr std::array<Step, Rows> block_area(int top, int left, int width, Colour colour) {
    std::array<Step, Rows> rows{};
    for (std::size_t i = 0; i < Rows; ++i) {
        rows[i] = step::blocks(top + static_cast<int>(i), left, colour, width);
    }
    return rows;
}

// The tables one after another, as one table.
template <std::size_t... N>
constexpr std::array<Step, (N + ...)> join(const std::array<Step, N>&... tables) {
    std::array<Step, (N + ...)> all{};
    auto out = all.begin();
    ((out = std::copy(tables.begin(), tables.end(), out)), ...);
    return all;
}

}  // namespace brix
