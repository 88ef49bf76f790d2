#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/cell.h"

namespace brix {

// The grid with its cursor, current colour and the writing rules: pending wrap, the
// scrolling area above the fixed bottom row, and texts that move to the next row when
// they do not fit in the rest of the current one.
class Display {
public:
    explicit Display(Mode mode = Mode::Start) : m_grid(mode) {}

    void set_mode(Mode mode);
    void clear();
    // A cell outside the grid (only mode 13 is ever asked for one) takes the cursor off
    // the grid: what is written there is left out until the next locate, clear or mode.
    void locate(int row, int col);
    void set_colour(Colour colour) { m_colour = colour; }
    Colour colour() const { return m_colour; }

    void print_text(std::string_view text);
    void print_line(std::string_view text);

    // Writes one character at the cursor, entering the pending wrap after the last column.
    void write_char(std::uint8_t glyph);
    // Column 1 of the next row; from the pending wrap this is the same single move.
    void end_line();

    // Where the next character goes; col is cols + 1 in the pending wrap.
    Position cursor() const { return m_cursor; }
    bool off_grid() const { return m_off_grid; }
    // Puts the cursor back where an earlier write left it, the pending wrap included.
    void restore_cursor(Position position);
    // How often the scrolling area has moved up, so a caller can follow a row it wrote.
    std::uint64_t scroll_count() const { return m_scrolls; }

    const Grid& grid() const { return m_grid; }

private:
    void next_row();

    Grid m_grid;
    Position m_cursor;
    Colour m_colour = colours::kLightGrey;
    bool m_off_grid = false;
    std::uint64_t m_scrolls = 0;
};

}  // namespace brix
