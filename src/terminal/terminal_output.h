#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/cell.h"
#include "terminal/colours.h"
#include "terminal/picture.h"

namespace brix {

// The picture out: the console's grid as terminal cells through ncurses, anchored at the
// terminal's top-left cell. Only the cells that changed since the last picture are sent;
// a terminal too small for the picture shows a notice instead.
class TerminalOutput {
public:
    TerminalOutput(ColourDepth depth, bool cursor_can_hide)
        : m_depth(depth), m_cursor_visibility(cursor_can_hide ? 0 : -1) {}

    // Shows the grid, with the cursor at a grid cell while a line is read. True when the
    // picture reached the terminal, false when the size notice stands in for it.
    bool show(const Grid& grid, std::optional<Position> cursor);
    // After a resize: everything is drawn again, at once, if there is a picture yet.
    void redraw();
    // After a stop, which showed the cursor: the same, the cursor set as it must be too.
    void redraw_after_stop();
    // The last picture as plain text with colour codes, for the normal screen after the
    // end; empty when the terminal is too narrow for it, which would only wrap it.
    std::string final_picture() const;

private:
    bool draw();
    void show_size_notice();
    bool too_small() const;
    void put_cell(int row, int col, const TerminalCell& cell);
    void place_cursor();

    ColourDepth m_depth;
    TerminalPicture m_wanted;  // the last grid given
    TerminalPicture m_shown;   // what ncurses has been given
    std::vector<ChangedRun> m_runs;
    std::optional<Position> m_cursor;  // terminal cell, 1-based
    bool m_has_picture = false;
    bool m_full_redraw = true;
    bool m_notice_shown = false;
    int m_cursor_visibility;  // 0 hidden, 1 shown, -1 when the terminal cannot say
};

}  // namespace brix
