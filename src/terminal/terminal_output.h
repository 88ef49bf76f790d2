#pragma once

#include <optional>
#include <string>

#include "console/cell.h"
#include "terminal/terminal_io.h"
#include "terminal_picture/colours.h"
#include "terminal_picture/picture_output.h"
#include "terminal_picture/terminfo.h"

namespace brix {

// The picture out, written straight to the terminal at its size as the kernel knows it.
class TerminalOutput {
public:
    TerminalOutput(const Capabilities& capabilities, ColourDepth depth, Charset charset);

    // Shows the grid, with the cursor at a grid cell while a line is read. True when the
    // picture reached the terminal, false when the size notice stands in for it.
    bool show(const Grid& grid, const GridChanges& changes, std::optional<Position> cursor);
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
    static bool write(OutputBytes out);

    TerminalSize m_entry_size;  // for a terminal that tells none
    PictureOutput m_picture;
    std::string m_bell;
};

}  // namespace brix
