#pragma once

#include <array>
#include <cstdint>

#include "console/cell.h"
#include "console/palette.h"
#include "terminal_picture/terminfo.h"

namespace brix {

// How many colours the terminal can show, as its terminfo entry reports them.
enum class ColourDepth { Monochrome, Ansi8, Ansi16, Xterm256, Direct };

ColourDepth colour_depth_for(bool has_colours, int colours);
// The depth of an entry: its colours, where it can set both.
ColourDepth colour_depth_of(const Capabilities& capabilities);

// A colour as the terminal is asked for it: a palette index (or a 24-bit value for
// Direct) and, with eight colours, bold for the bright half.
struct TerminalColour {
    int number = 0;
    bool bold = false;
    friend bool operator==(const TerminalColour&, const TerminalColour&) = default;
};

// The nearest colours of the xterm 256-colour cube and grey ramp. Indices 0 to 15 are
// never used: they are the user's theme, which can make blue pink or black white.
inline constexpr std::array<int, 16> kXterm256 = {
    16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231,
};

// The ANSI colour index of each PC colour: the PC numbers blue 1 and red 4, ANSI the
// other way round.
inline constexpr std::array<int, 16> kAnsi16 = {
    0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15,
};

TerminalColour foreground_of(Colour colour, ColourDepth depth);
TerminalColour background_of(ColourDepth depth);

// Direct-colour terminfo entries send small values as palette indices; such a value is
// moved by one step of green, which no eye can see, to keep it out of the theme.
std::uint32_t direct_colour_value(std::uint32_t rgb);

}  // namespace brix
