#include "console/cell.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace brix {
namespace {

// Cells are compared as bytes: the rows of a whole grid are compared at every picture.
static_assert(std::has_unique_object_representations_v<Cell>);

bool same_bytes(const Cell* a, const Cell* b, std::size_t count) {
    return std::memcmp(a, b, count * sizeof(Cell)) == 0;
}

}  // namespace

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

// On 80 columns, scroll_up(1, 25) copies cells 80 to 1999 onto 0 to 1919 and blanks 1920 to 1999.
// The ranges overlap, which a forward copy allows because the destination starts first.
void Grid::scroll_up(int first, int last) {
    auto row_begin = [&](int row) { return m_cells.begin() + static_cast<long>(index(row, 1)); };
    std::copy(row_begin(first + 1), row_begin(last + 1), row_begin(first));
    std::fill(row_begin(last), row_begin(last + 1), Cell{});
    ++m_revision;
}

bool Grid::same_cells(const Grid& other) const {
    // Equal modes mean equal sizes, so the byte comparison stays inside both vectors.
    return m_mode == other.m_mode &&
           same_bytes(m_cells.data(), other.m_cells.data(), m_cells.size());
}

bool Grid::same_row(const Grid& other, int row) const {
    const std::size_t first = index(row, 1);
    return same_bytes(&m_cells[first], &other.m_cells[first], static_cast<std::size_t>(m_cols));
}

void Grid::copy_row(const Grid& other, int row) {
    const auto first = static_cast<long>(index(row, 1));
    std::copy_n(other.m_cells.begin() + first, m_cols, m_cells.begin() + first);
    ++m_revision;
}

void Grid::set(int row, int col, Cell cell) {
    Cell& target = m_cells[index(row, col)];
    // Writing an identical cell leaves the revision alone.
    if (target != cell) {
        target = cell;
        ++m_revision;
    }
}

}  // namespace brix
