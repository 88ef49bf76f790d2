#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "console/cell.h"
#include "console/grid_changes.h"
#include "terminal_picture/glyphs.h"

namespace brix {

// One terminal cell as it is sent: a character in a PC colour on black. The second
// column of a double-width character is a continuation and is never sent by itself.
// Packed into four bytes, since each session keeps two pictures of them: a Unicode scalar
// value needs 21 bits and a PC colour 8.
struct TerminalCell {
    char32_t ch : 21 = U' ';
    unsigned colour : 8 = 0;
    bool continuation : 1 = false;
    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};
static_assert(sizeof(TerminalCell) == 4);

// The grid as terminal cells, anchored at the terminal's top-left cell: one terminal cell
// per grid cell, or two for the 40-column mode, so that every mode covers 80 columns.
class TerminalPicture {
public:
    TerminalPicture() = default;
    TerminalPicture(int rows, int cols) { resize(rows, cols); }

    // Every cell `fill`, a blank unless told.
    void resize(int rows, int cols, const TerminalCell& fill = {});
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    // 1-based, as the grid.
    const TerminalCell& at(int row, int col) const { return m_cells[index(row, col)]; }
    TerminalCell& at(int row, int col) { return m_cells[index(row, col)]; }
    // The same cells in one row of two pictures of one size.
    bool same_row(const TerminalPicture& other, int row) const;
    friend bool operator==(const TerminalPicture&, const TerminalPicture&) = default;

private:
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>((row - 1) * m_cols + (col - 1));
    }

    int m_rows = 0;
    int m_cols = 0;
    std::vector<TerminalCell> m_cells;
};

// Terminal columns per grid cell in a mode.
int columns_per_cell(Mode mode);

// A blank cell of any colour looks the same on black: blanks are all sent alike, and a
// cell in colour 0 is a blank, whatever character it holds, so no character typed in
// black (a password) ever reaches the terminal.
TerminalCell terminal_cell_of(Cell cell);

// The two terminal cells of a grid cell in the 40-column mode: a block or shade twice,
// a character as its fullwidth form where Unicode has one and the terminal takes it, else
// the character and a blank.
std::pair<TerminalCell, TerminalCell> double_width_cells_of(Cell cell,
                                                            Charset charset = Charset::Unicode);

// Renders the grid into `picture`, reusing its storage.
void render(const Grid& grid, TerminalPicture& picture, Charset charset = Charset::Unicode);

// Renders into `picture`, which holds the grid as last rendered, only the rows that
// `changes` names, or every row when it names all or the picture had another size. A row
// rendered is marked in `changed` (one flag a row, the first row first), which keeps the
// marks it had.
void render_changes(const Grid& grid, const GridChanges& changes, TerminalPicture& picture,
                    std::vector<bool>& changed, Charset charset = Charset::Unicode);

// A run of changed cells on one row, from `first` to `last` column, both included.
struct ChangedRun {
    int row;
    int first;
    int last;
    friend bool operator==(const ChangedRun&, const ChangedRun&) = default;
};

// The runs in which `next` differs from `shown` (both of one size). A run never starts
// on a continuation, so each run can be sent as it stands.
void changed_runs(const TerminalPicture& shown, const TerminalPicture& next,
                  std::vector<ChangedRun>& runs);
// The same for one row, the runs appended.
void add_changed_runs(const TerminalPicture& shown, const TerminalPicture& next, int row,
                      std::vector<ChangedRun>& runs);

}  // namespace brix
