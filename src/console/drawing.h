#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "console/console.h"

namespace brix {

// A body row whose middle is a black input field: blocks, blanks, blocks, then the shade.
struct FieldRows {
    int first = 0;  // the grid row of the first field row; 0 when the box has none
    int count = 0;
    int left_blocks = 0;
    int blanks = 0;
    int right_blocks = 0;
};

// A frame of full-block rows with a medium-shade drop shadow to the right and below.
struct WindowBox {
    int top;
    int left;
    int width;
    int body_rows;
    Colour title;
    Colour body;
    Colour shadow;
    FieldRows fields{};
    // A body row drawn without its shade, by its grid row; 0 when every body row has one.
    int unshaded_row = 0;
};

void draw_window_box(Console& console, const WindowBox& box);

// One drawing step of a screen's table: Row, Col, Colour and Content, done in order.
struct Step {
    enum class Kind : std::uint8_t { Line, Text, Blocks, Shades, Box, Tone, Pause };
    static constexpr int kCurrent = -1;

    Kind kind;
    int row = 0;  // 0 with col 0: no locate, the cursor stays where the last step left it
    int col = 0;
    int colour = kCurrent;
    std::string_view text{};
    int amount = 0;  // blocks or shades; hertz of a tone; seconds of a pause
    WindowBox box{};
};

namespace step {
// print_line of a text at a cell.
constexpr Step line(int row, int col, int colour, std::string_view text) {
    return {Step::Kind::Line, row, col, colour, text};
}
// print_text of a text at a cell, the cursor staying after it.
constexpr Step text(int row, int col, int colour, std::string_view text) {
    return {Step::Kind::Text, row, col, colour, text};
}
constexpr Step blocks(int row, int col, int colour, int count) {
    return {Step::Kind::Blocks, row, col, colour, {}, count};
}
constexpr Step shades(int row, int col, int colour, int count) {
    return {Step::Kind::Shades, row, col, colour, {}, count};
}
constexpr Step box(const WindowBox& box) {
    return {Step::Kind::Box, box.top, box.left, box.title, {}, 0, box};
}
// Every tone of the system lasts two clock ticks.
constexpr Step tone(int hertz) {
    return {Step::Kind::Tone, 0, 0, Step::kCurrent, {}, hertz};
}
constexpr Step pause(int seconds) {
    return {Step::Kind::Pause, 0, 0, Step::kCurrent, {}, seconds};
}
}  // namespace step

void draw(Console& console, std::span<const Step> steps);

// A MenuItem is written as the label's pieces, each a line step at its own cell in its own
// colour, in the order of the screen's table: that order decides the colour left current.

// The command input of almost every screen: "Command:" at row 2, column 68, the typed
// line read at row 2, column 76. A tone of 300 Hz may sound before the label, before the
// read, or before each.
enum class PromptTone : std::uint8_t { None, BeforeLabel, BeforeRead, BeforeLabelAndRead };
std::string command_prompt(Console& console, int colour, PromptTone tone);

// Exact equality with the letter in lower or in upper case, and nothing else.
bool is_command(std::string_view line, char letter);

}  // namespace brix
