#include "console/cell.h"

#include <algorithm>

namespace brix {

void Grid::reset(Mode mode) {
    const GridSize size = size_of(mode);
    m_mode = mode;
    m_rows = size.rows;
    m_cols = size.cols;
    m_cells.assign(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), Cell{});
    ++m_revision;
}

void Grid::fill_blank() {
    std::fill(m_cells.begin(), m_cells.end(), Cell{});
    ++m_revision;
}

void Grid::scroll_up(int first, int last) {
    auto row_begin = [&](int row) { return m_cells.begin() + static_cast<long>(index(row, 1)); };
    std::copy(row_begin(first + 1), row_begin(last + 1), row_begin(first));
    std::fill(row_begin(last), row_begin(last + 1), Cell{});
    ++m_revision;
}

void Grid::set(int row, int col, Cell cell) {
    Cell& target = m_cells[index(row, col)];
    if (target != cell) {
        target = cell;
        ++m_revision;
    }
}

}  // namespace brix
