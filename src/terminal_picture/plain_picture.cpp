/*
 * Writes a picture as lines of text that need no cursor moves. Blank rows at the bottom are
 * dropped first, then each remaining row is cut after its last used column. A colour code goes out
 * only where the colour changes within a row, and no colour is carried from one row to the next.
 */
#include "terminal_picture/plain_picture.h"

#include "console/cp437.h"

namespace brix {
namespace {

constexpr TerminalCell kBlankCell{};

// Each code starts with 0, a reset, so bold or colours set by the code before it do not linger.
std::string colour_code(Colour colour, ColourDepth depth) {
    const TerminalColour fg = foreground_of(colour, depth);
    const TerminalColour bg = background_of(depth);
    switch (depth) {
        case ColourDepth::Direct: {
            const auto rgb = [](int value) {
                return std::to_string((value >> 16) & 0xFF) + ';' +
                       std::to_string((value >> 8) & 0xFF) + ';' + std::to_string(value & 0xFF);
            };
            return "\x1b[0;38;2;" + rgb(fg.number) + ";48;2;" + rgb(bg.number) + 'm';
        }
        case ColourDepth::Xterm256:
            return "\x1b[0;38;5;" + std::to_string(fg.number) + ";48;5;" +
                   std::to_string(bg.number) + 'm';
        case ColourDepth::Ansi16:
            // Numbers 0 to 7 give 30 to 37, and 8 to 15 give 90 to 97: 9 becomes 82 + 9 = 91.
            return "\x1b[0;" + std::to_string(fg.number < 8 ? 30 + fg.number : 82 + fg.number) +
                   ";40m";
        case ColourDepth::Ansi8:
            return std::string("\x1b[0;") + (fg.bold ? "1;" : "") + std::to_string(30 + fg.number) +
                   ";40m";
        case ColourDepth::Monochrome: break;
    }
    return fg.bold ? "\x1b[0;1m" : "\x1b[0m";
}

int last_used_column(const TerminalPicture& picture, int row) {
    for (int col = picture.cols(); col >= 1; --col) {
        if (!(picture.at(row, col) == kBlankCell)) return col;
    }
    return 0;
}

}  // namespace

std::string plain_picture(const TerminalPicture& picture, ColourDepth depth, Charset charset) {
    int last_row = picture.rows();
    while (last_row > 0 && last_used_column(picture, last_row) == 0) --last_row;

    std::string out;
    for (int row = 1; row <= last_row; ++row) {
        const int last_col = last_used_column(picture, row);
        // No cell has colour -1, so the first one written in a row gets its code.
        int current = -1;
        for (int col = 1; col <= last_col; ++col) {
            const TerminalCell& cell = picture.at(row, col);
            if (cell.continuation) continue;
            if (cell.colour != current) {
                out += colour_code(cell.colour, depth);
                current = cell.colour;
            }
            if (charset == Charset::Unicode) {
                append_utf8(out, cell.ch);
            } else {
                out += narrow_glyph(cell.ch, AlternateSet{}).byte;
            }
        }
        // Reset before the newline, so the background does not run into the next line; a blank row
        // has nothing to undo.
        if (current >= 0) out += "\x1b[0m";
        out += '\n';
    }
    return out;
}

}  // namespace brix
