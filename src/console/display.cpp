/*
 * Places characters in the grid and keeps the cursor's rules. print_line goes through print_text,
 * which hands each byte to write_char, and every move to a new row goes through next_row, the one
 * place that scrolls. While the cursor is off the grid, writing changes neither grid nor cursor.
 */
#include "console/display.h"

#include <algorithm>

namespace brix {

void Display::set_mode(Mode mode) {
    m_grid.reset(mode);
    m_cursor = {1, 1};
    m_off_grid = false;
}

void Display::clear() {
    m_grid.fill_blank();
    m_cursor = {1, 1};
    m_off_grid = false;
}

void Display::locate(int row, int col) {
    m_off_grid = !m_grid.contains(row, col);
    if (!m_off_grid) m_cursor = {row, col};
}

void Display::restore_cursor(Position position) {
    m_cursor.row = std::clamp(position.row, 1, m_grid.rows());
    m_cursor.col = std::clamp(position.col, 1, m_grid.cols() + 1);
}

void Display::print_text(std::string_view text) {
    if (m_off_grid) return;
    const int cells_left = m_grid.cols() - m_cursor.col + 1;  // 0 in the pending wrap
    // With 80 columns and the cursor at column 76, five characters still fit and six move down
    // first. A text starting at column 1 stays, since a new row would give it no more room.
    if (text.size() > static_cast<std::size_t>(cells_left) && m_cursor.col != 1) next_row();
    for (char c : text) write_char(static_cast<std::uint8_t>(c));
}

void Display::print_line(std::string_view text) {
    print_text(text);
    end_line();
}

void Display::write_char(std::uint8_t glyph) {
    if (m_off_grid) return;
    if (m_cursor.col > m_grid.cols()) next_row();
    // Colour 0 is black on black; a blank shows the same and keeps hidden input out of the grid.
    const std::uint8_t stored = m_colour == 0 ? kBlank : glyph;
    m_grid.set(m_cursor.row, m_cursor.col, Cell{stored, m_colour});
    ++m_cursor.col;
}

void Display::end_line() {
    if (m_off_grid) return;
    next_row();
}

void Display::next_row() {
    // The bottom row never scrolls. With 25 rows, leaving row 24 or 25 scrolls rows 1 to 24 and
    // ends on row 24.
    const int last_scrolling_row = m_grid.rows() - 1;
    m_cursor.col = 1;
    if (m_cursor.row >= last_scrolling_row) {
        m_grid.scroll_up(1, last_scrolling_row);
        ++m_scrolls;
        m_cursor.row = last_scrolling_row;
    } else {
        ++m_cursor.row;
    }
}

}  // namespace brix
