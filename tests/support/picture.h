#pragma once

#include <string>

#include "console/cell.h"

namespace brix::testing {

// A region of the grid, 1-based and inclusive.
struct Region {
    int top;
    int left;
    int bottom;
    int right;
};

// The glyphs of a region as text, one line a row: full blocks as █, shades as ▒, every
// other character in its Unicode form.
std::string glyphs(const Grid& grid, Region region);
// The colours of the same cells as hex digits 0 to f; a blank cell, black whatever its
// colour, as '.'.
std::string colours(const Grid& grid, Region region);
// The glyphs of `length` cells of a row from a column, as one line.
std::string text_at(const Grid& grid, int row, int col, int length);
// One row's text with its trailing blanks removed.
std::string row_text(const Grid& grid, int row);
// The whole grid's glyphs.
std::string screen_text(const Grid& grid);

}  // namespace brix::testing
