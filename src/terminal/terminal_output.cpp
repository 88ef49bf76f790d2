/*
 * Turns the grid into terminal cells and sends the writer's bytes to standard output. show()
 * updates the wanted picture and cursor, then draw() writes them or the size notice; redraw() goes
 * through the same draw() with the picture kept from the last show(). The size draw() checks is
 * measured only at construction and in redraw().
 */
#include "terminal/terminal_output.h"

#include <unistd.h>

#include <algorithm>
#include <string_view>

#include "terminal/plain_picture.h"

namespace brix {
namespace {

constexpr std::string_view kSizeNotice = "Please make the terminal at least 80x30.";

}  // namespace

TerminalOutput::TerminalOutput(const Capabilities& capabilities, ColourDepth depth)
    : m_depth(depth),
      m_entry_size{capabilities.default_rows, capabilities.default_cols},
      m_size(terminal_size(STDOUT_FILENO, m_entry_size)),
      m_writer(capabilities, depth),
      m_bell(expand(capabilities.bel)) {
    m_writer.resize(m_size.rows, m_size.cols);
}

bool TerminalOutput::show(const Grid& grid, std::optional<Position> cursor) {
    // Only the rows that changed are rendered and compared: a clock changes one a second.
    render_changes(grid, m_rendered, m_wanted, m_changed_rows);
    m_has_picture = true;
    const int per_cell = columns_per_cell(grid.mode());
    m_cursor = std::nullopt;
    if (cursor) {
        const int col = std::clamp(cursor->col, 1, grid.cols());
        // With two columns per cell, grid column 5 becomes terminal column (5 - 1) * 2 + 1 = 9.
        m_cursor = Position{std::clamp(cursor->row, 1, grid.rows()), (col - 1) * per_cell + 1};
    }
    return draw();
}

void TerminalOutput::redraw() {
    m_size = terminal_size(STDOUT_FILENO, m_entry_size);
    m_writer.resize(m_size.rows, m_size.cols);
    // A terminal still too small gets the notice again after the resize.
    m_notice_shown = false;
    if (m_has_picture) draw();
}

void TerminalOutput::redraw_after_stop() {
    m_writer.forget();
    redraw();
}

void TerminalOutput::ring_bell() {
    write_all(STDOUT_FILENO, m_bell);
}

bool TerminalOutput::draw() {
    // What cannot be written is given up: the terminal has gone, and input ends.
    if (m_size.rows < m_wanted.rows() || m_size.cols < m_wanted.cols()) {
        if (!m_notice_shown) write_all(STDOUT_FILENO, m_writer.notice(kSizeNotice));
        m_notice_shown = true;
        return false;
    }
    m_notice_shown = false;
    write_all(STDOUT_FILENO, m_writer.draw(m_wanted, m_cursor, m_changed_rows));
    // Cleared only after a draw: rows changed while the notice stood stay marked for the next
    // picture.
    m_changed_rows.assign(m_changed_rows.size(), false);
    return true;
}

std::string TerminalOutput::final_picture() const {
    // An unknown width comes back as 0 and does not hold the picture back.
    const int cols = terminal_size(STDOUT_FILENO, {}).cols;
    if (cols != 0 && cols < m_wanted.cols()) return {};
    return plain_picture(m_wanted, m_depth);
}

}  // namespace brix
