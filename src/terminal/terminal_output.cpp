/*
 * Turns grids into terminal bytes through m_picture and writes them to standard output. Showing a
 * grid passes no size, so a resize reaches the picture only through a redraw, which asks the
 * kernel again.
 */
#include "terminal/terminal_output.h"

#include <unistd.h>

#include "terminal/terminal_entry.h"

namespace brix {
namespace {

PictureOutput picture_output(const Capabilities& capabilities, ColourDepth depth, Charset charset,
                             TerminalSize size) {
    return {capabilities, depth, charset, size.rows, size.cols};
}

}  // namespace

// m_entry_size must stay declared before m_picture, whose initialiser already uses it as the
// fallback size.
TerminalOutput::TerminalOutput(const Capabilities& capabilities, ColourDepth depth, Charset charset)
    : m_entry_size(entry_size(capabilities)),
      m_picture(
          picture_output(capabilities, depth, charset, terminal_size(STDOUT_FILENO, m_entry_size))),
      m_bell(sequence(capabilities, Capability::bel)) {}

bool TerminalOutput::write(OutputBytes out) {
    // What cannot be written is given up: the terminal has gone, and input ends.
    write_all(STDOUT_FILENO, out.bytes);
    return out.picture_shown;
}

bool TerminalOutput::show(const Grid& grid, const GridChanges& changes,
                          std::optional<Position> cursor) {
    return write(m_picture.show(grid, changes, cursor));
}

void TerminalOutput::redraw() {
    const TerminalSize size = terminal_size(STDOUT_FILENO, m_entry_size);
    write(m_picture.redraw(size.rows, size.cols));
}

void TerminalOutput::redraw_after_stop() {
    // Forgotten first, because the screen may have changed during the stop and no longer match
    // what was last drawn.
    m_picture.forget();
    redraw();
}

void TerminalOutput::ring_bell() {
    write_all(STDOUT_FILENO, m_bell);
}

std::string TerminalOutput::final_picture() const {
    // The fallback here is zero columns, not the entry's size, so an unknown width is not taken
    // for a real one.
    return m_picture.final_picture(terminal_size(STDOUT_FILENO, {}).cols);
}

}  // namespace brix
