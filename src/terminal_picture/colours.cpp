/*
 * Picks how finely colours can be sent to a terminal, then turns a console colour into the number
 * and bold flag to ask for. The depth is worked out first, from the terminfo entry, and the
 * foreground and background lookups take it as an argument.
 */
#include "terminal_picture/colours.h"

namespace brix {

ColourDepth colour_depth_for(bool has_colours, int colours) {
    if (!has_colours || colours < 8) return ColourDepth::Monochrome;
    // Tested from the largest down, so a count between two steps gets the lower one: 88 colours
    // gives Ansi16.
    if (colours >= (1 << 24)) return ColourDepth::Direct;
    if (colours >= 256) return ColourDepth::Xterm256;
    if (colours >= 16) return ColourDepth::Ansi16;
    return ColourDepth::Ansi8;
}

ColourDepth colour_depth_of(const Capabilities& capabilities) {
    using enum Capability;
    const bool has_colours = capabilities.has(setaf) && capabilities.has(setab);
    return colour_depth_for(has_colours,
                            capabilities.has(colors) ? capabilities.number(colors) : 0);
}

std::uint32_t direct_colour_value(std::uint32_t rgb) {
    return rgb < 0x100 ? rgb | 0x100 : rgb;
}

TerminalColour foreground_of(Colour colour, ColourDepth depth) {
    const std::size_t n = colour & 15U;
    switch (depth) {
        case ColourDepth::Direct: return {static_cast<int>(direct_colour_value(kVgaRgb[n])), false};
        case ColourDepth::Xterm256: return {kXterm256[n], false};
        case ColourDepth::Ansi16: return {kAnsi16[n], false};
        // Colour 12 is 9 in kAnsi16: 9 & 7 leaves 1, and bold stands for the bright half.
        case ColourDepth::Ansi8: return {kAnsi16[n] & 7, n >= 8};
        case ColourDepth::Monochrome: break;
    }
    return {0, n >= 8};
}

TerminalColour background_of(ColourDepth depth) {
    switch (depth) {
        case ColourDepth::Direct: return {static_cast<int>(direct_colour_value(kVgaRgb[0])), false};
        case ColourDepth::Xterm256: return {kXterm256[0], false};
        default: return {0, false};
    }
}

}  // namespace brix
