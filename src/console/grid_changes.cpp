/*
 * Finds the rows that changed since the last presented grid by comparing with a kept copy,
 * updating just those rows in it.
 */
#include "console/grid_changes.h"

namespace brix {

GridChanges PresentedPicture::present(const Grid& grid) {
    if (!m_last || m_last->mode() != grid.mode()) {
        m_last = grid;
        return GridChanges::everything();
    }
    GridChanges changes = GridChanges::none();
    for (int row = 1; row <= grid.rows(); ++row) {
        if (grid.same_row(*m_last, row)) continue;
        changes.mark(row);
        m_last->copy_row(grid, row);
    }
    return changes;
}

}  // namespace brix
