#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/cell.h"
#include "terminal/colours.h"
#include "terminal/picture.h"
#include "terminal/screen_writer.h"
#include "terminal/terminal_io.h"
#include "terminal/terminfo.h"

namespace brix {

// The picture out: the console's grid as terminal cells, anchored at the terminal's
// top-left cell, written by the screen writer straight to the terminal. A terminal too
// small for the picture shows a notice instead.
class TerminalOutput {
public:
    TerminalOutput(const Capabilities& capabilities, ColourDepth depth);

    // Shows the grid, with the cursor at a grid cell while a line is read. True when the
    // picture reached the terminal, false when the size notice stands in for it.
    bool show(const Grid& grid, std::optional<Position> cursor);
    // After a resize: everything is drawn again, at once, if there is a picture yet.
    void redraw();
    // After a stop, when the terminal was the user's: the same.
    void redraw_after_stop();
    // The terminal's bell, between two pictures.
    void ring_bell();
    // The last picture as plain text with colour codes, for the normal screen after the
    // end; empty when the terminal is too narrow for it, which would only wrap it.
    std::string final_picture() const;

private:
    bool draw();

    ColourDepth m_depth;
    TerminalSize m_entry_size;  // for a terminal that tells none
    TerminalSize m_size;
    ScreenWriter m_writer;
    std::string m_bell;
    Grid m_rendered;                   // the last grid given
    TerminalPicture m_wanted;          // ... as terminal cells
    std::vector<bool> m_changed_rows;  // rows of m_wanted changed since the writer drew
    std::optional<Position> m_cursor;  // terminal cell, 1-based
    bool m_has_picture = false;
    bool m_notice_shown = false;
};

}  // namespace brix
