/*
 * Turns cells of the console grid into text that a test can compare. One walk over an inclusive
 * region, row by row, gives the glyphs; the one-line and whole-screen forms reuse it with other
 * bounds, and the colour text visits cells in the same order.
 */
#include "support/picture.h"

#include "console/cp437.h"

namespace brix::testing {

std::string glyphs(const Grid& grid, Region region) {
    std::string text;
    for (int row = region.top; row <= region.bottom; ++row) {
        for (int col = region.left; col <= region.right; ++col) {
            text += cp437_to_utf8(grid.at(row, col).glyph);
        }
        text += '\n';
    }
    return text;
}

std::string colours(const Grid& grid, Region region) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int row = region.top; row <= region.bottom; ++row) {
        for (int col = region.left; col <= region.right; ++col) {
            const Cell& cell = grid.at(row, col);
            // Only the low four bits pick the digit: 0x1E gives 'e'.
            text += cell.glyph == kBlank ? '.' : kDigits[cell.colour & 0x0F];
        }
        text += '\n';
    }
    return text;
}

std::string text_at(const Grid& grid, int row, int col, int length) {
    // The right edge is inclusive: 3 cells from column 5 end at column 7.
    std::string text = glyphs(grid, {row, col, row, col + length - 1});
    text.pop_back();
    return text;
}

std::string row_text(const Grid& grid, int row) {
    std::string text = glyphs(grid, {row, 1, row, grid.cols()});
    // The newline goes first, or the loop below would stop at it.
    text.pop_back();
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string screen_text(const Grid& grid) {
    return glyphs(grid, {1, 1, grid.rows(), grid.cols()});
}

}  // namespace brix::testing
