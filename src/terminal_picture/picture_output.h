#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "terminal_picture/colours.h"
#include "terminal_picture/picture.h"
#include "terminal_picture/screen_writer.h"
#include "terminal_picture/terminfo.h"

namespace brix {

// What one show or redraw gives the terminal: the bytes, and whether the picture is in them
// or the size notice stands in for it.
struct OutputBytes {
    std::string_view bytes;
    bool picture_shown = false;
};

// The picture out as bytes: the console's grid as terminal cells, anchored at the
// terminal's top-left cell, written by the screen writer. A terminal too small for the
// picture is given a notice instead, once.
class PictureOutput {
public:
    PictureOutput(const Capabilities& capabilities, ColourDepth depth, Charset charset, int rows,
                  int cols);

    // The grid, whose rows not in `changes` hold what they held at the last show, with the
    // cursor at a grid cell while a line is read.
    OutputBytes show(const Grid& grid, const GridChanges& changes, std::optional<Position> cursor);
    // After a resize to `rows` by `cols`: everything drawn again, if there is a picture yet.
    OutputBytes redraw(int rows, int cols);
    // After a stop, when the terminal was the user's: nothing of what it shows is known.
    void forget() { m_writer.forget(); }
    // The last picture as plain text with colour codes, for the normal screen after the
    // end; empty when the terminal, `cols` wide (0 for unknown), is too narrow for it,
    // which would only wrap it.
    std::string final_picture(int cols) const;

private:
    OutputBytes draw();

    ColourDepth m_depth;
    Charset m_charset;
    int m_rows;
    int m_cols;
    ScreenWriter m_writer;
    TerminalPicture m_wanted;          // the last grid given, as terminal cells
    std::vector<bool> m_changed_rows;  // rows of m_wanted changed since the writer drew
    std::optional<Position> m_cursor;  // terminal cell, 1-based
    bool m_has_picture = false;
    bool m_notice_shown = false;
};

}  // namespace brix
