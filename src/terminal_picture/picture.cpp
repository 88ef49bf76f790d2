/*
 * Turns the console's grid into a picture of terminal cells, and finds the stretches of columns
 * where two pictures differ. Rendering first fits the picture to the grid, then fills it row by
 * row, with two terminal columns for each cell in Vga13 and one otherwise. The comparison widens
 * its runs so that a double-width character is sent whole. Rows and columns count from 1.
 */
#include "terminal_picture/picture.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "console/cp437.h"

namespace brix {
namespace {

// The one value for every cell that shows nothing, so that blanks of different colours compare
// equal and are not sent again.
constexpr TerminalCell kBlankCell{};

bool is_blank(char32_t ch) {
    return ch == U' ';
}

// Unicode's fullwidth forms of printable ASCII and of the few Latin-1 signs that have one.
std::optional<char32_t> fullwidth_form(char32_t ch) {
    // 'A', 0x41, becomes 0xFF21. The space is left out, as callers have already turned it into a
    // blank cell.
    if (ch > U' ' && ch < 0x7F) return ch - 0x21 + 0xFF01;
    switch (ch) {
        case 0x00A2: return 0xFFE0;
        case 0x00A3: return 0xFFE1;
        case 0x00AC: return 0xFFE2;
        case 0x00A5: return 0xFFE5;
        default: return std::nullopt;
    }
}

// One for each character set, so that the row's loop, a thousand cells a picture, passes
// the cell alone.
template <Charset charset>
std::pair<TerminalCell, TerminalCell> forty_column_cells(Cell cell) {
    const TerminalCell single = terminal_cell_of(cell);
    if (single == kBlankCell) return {kBlankCell, kBlankCell};
    // Repeated in both columns, these fill the doubled cell without a gap.
    if (cell.glyph == kFullBlock || cell.glyph == kMediumShade) return {single, single};
    if constexpr (charset == Charset::Unicode) {
        if (const std::optional<char32_t> wide = fullwidth_form(single.ch)) {
            return {{*wide, single.colour, false}, {U' ', single.colour, true}};
        }
    }
    // A character with no wide form stands in the left column, with a blank to its right.
    return {single, kBlankCell};
}

void render_row(const Grid& grid, int row, TerminalPicture& picture, Charset charset) {
    if (grid.mode() != Mode::Vga13) {
        for (int col = 1; col <= grid.cols(); ++col) {
            picture.at(row, col) = terminal_cell_of(grid.at(row, col));
        }
        return;
    }
    for (int col = 1; col <= grid.cols(); ++col) {
        const Cell cell = grid.at(row, col);
        const auto [left, right] = charset == Charset::Unicode
                                       ? forty_column_cells<Charset::Unicode>(cell)
                                       : forty_column_cells<Charset::Narrow>(cell);
        // Cell 1 fills columns 1 and 2, cell 40 columns 79 and 80.
        picture.at(row, 2 * col - 1) = left;
        picture.at(row, 2 * col) = right;
    }
}

// Makes `picture` the size the grid is shown in; true when it had to change.
bool fit(const Grid& grid, TerminalPicture& picture) {
    const int cols = grid.cols() * columns_per_cell(grid.mode());
    if (picture.rows() == grid.rows() && picture.cols() == cols) return false;
    // Resizing overwrites every cell, so after a true answer all rows must be rendered again.
    picture.resize(grid.rows(), cols);
    return true;
}

}  // namespace

void TerminalPicture::resize(int rows, int cols, const TerminalCell& fill) {
    m_rows = rows;
    m_cols = cols;
    m_cells.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), fill);
}

// The offset is worked out from this picture's width and used for both, so the two must have the
// same number of columns.
bool TerminalPicture::same_row(const TerminalPicture& other, int row) const {
    const auto first = m_cells.begin() + static_cast<std::ptrdiff_t>(index(row, 1));
    const auto other_first = other.m_cells.begin() + static_cast<std::ptrdiff_t>(index(row, 1));
    return std::equal(first, first + m_cols, other_first);
}

int columns_per_cell(Mode mode) {
    return mode == Mode::Vga13 ? 2 : 1;
}

TerminalCell terminal_cell_of(Cell cell) {
    // The background is colour 0 as well, so a glyph in that colour would not show.
    if (cell.colour == 0) return kBlankCell;
    const char32_t ch = cp437_to_unicode(cell.glyph);
    if (is_blank(ch)) return kBlankCell;
    return {ch, cell.colour, false};
}

std::pair<TerminalCell, TerminalCell> double_width_cells_of(Cell cell, Charset charset) {
    return charset == Charset::Unicode ? forty_column_cells<Charset::Unicode>(cell)
                                       : forty_column_cells<Charset::Narrow>(cell);
}

void render(const Grid& grid, TerminalPicture& picture, Charset charset) {
    fit(grid, picture);
    for (int row = 1; row <= grid.rows(); ++row) render_row(grid, row, picture, charset);
}

void render_changes(const Grid& grid, const GridChanges& changes, TerminalPicture& picture,
                    std::vector<bool>& changed, Charset charset) {
    // fit stands first so that it runs even when the changes already cover the whole grid.
    const bool whole = fit(grid, picture) || changes.whole();
    changed.resize(static_cast<std::size_t>(grid.rows()));
    for (int row = 1; row <= grid.rows(); ++row) {
        if (!whole && !changes.row(row)) continue;
        render_row(grid, row, picture, charset);
        // Flags are only set here, never cleared: a row marked by an earlier call stays marked
        // until the caller resets it.
        changed[static_cast<std::size_t>(row - 1)] = true;
    }
}

void changed_runs(const TerminalPicture& shown, const TerminalPicture& next,
                  std::vector<ChangedRun>& runs) {
    runs.clear();
    for (int row = 1; row <= next.rows(); ++row) add_changed_runs(shown, next, row, runs);
}

// Appends to `runs` without clearing it. `shown` must have at least the rows and columns of
// `next`, since both are read at the same places.
void add_changed_runs(const TerminalPicture& shown, const TerminalPicture& next, int row,
                      std::vector<ChangedRun>& runs) {
    int col = 1;
    while (col <= next.cols()) {
        if (shown.at(row, col) == next.at(row, col)) {
            ++col;
            continue;
        }
        int first = col;
        // A changed continuation is sent with the character it belongs to.
        if (next.at(row, first).continuation && first > 1) --first;
        int last = col;
        while (last < next.cols() && !(shown.at(row, last + 1) == next.at(row, last + 1))) {
            ++last;
        }
        // A double-width character is never cut in half at the end of a run.
        if (last < next.cols() && next.at(row, last + 1).continuation) ++last;
        // Widening can make a run touch or overlap the one before. If columns 3 and 4 hold a wide
        // character and only 3 and 5 changed, the first run grows to 3-4, and 5 then joins it as
        // 3-5.
        if (!runs.empty() && runs.back().row == row && runs.back().last >= first - 1) {
            runs.back().last = last;
        } else {
            runs.push_back({row, first, last});
        }
        col = last + 1;
    }
}

}  // namespace brix
