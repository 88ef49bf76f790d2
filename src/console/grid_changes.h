#pragma once

#include <bitset>
#include <cstddef>
#include <optional>

#include "console/cell.h"

namespace brix {

// The most rows a grid has, in any mode.
inline constexpr int kMostRows = 30;
static_assert(size_of(Mode::Start).rows <= kMostRows && size_of(Mode::Vga12).rows <= kMostRows &&
              size_of(Mode::Vga13).rows <= kMostRows);

// Which rows of the grid differ from the picture that the front end was given before: a row
// not marked holds what it held then, cell for cell. Every row for a first picture and after
// a change of mode. The console keeps the one record of the picture last presented, so
// that no presenter needs a copy of the grid of its own to find what changed.
class GridChanges {
public:
    // Every row: what a presenter is told when nothing is known of what it showed before.
    static GridChanges everything() { return GridChanges(true); }
    static GridChanges none() { return GridChanges(false); }

    bool whole() const { return m_whole; }
    bool row(int row) const { return m_whole || m_rows.test(bit(row)); }
    bool any() const { return m_whole || m_rows.any(); }
    void mark(int row) { m_rows.set(bit(row)); }

private:
    explicit GridChanges(bool whole) : m_whole(whole) {}
    static std::size_t bit(int row) { return static_cast<std::size_t>(row - 1); }

    bool m_whole;
    std::bitset<kMostRows> m_rows;
};

// The picture that the front end was last given: the one copy of the grid beside the grid.
class PresentedPicture {
public:
    // What differs in `grid` from the picture last given, which then becomes `grid`.
    GridChanges present(const Grid& grid);

private:
    std::optional<Grid> m_last;
};

}  // namespace brix
