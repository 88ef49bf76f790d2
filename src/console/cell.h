#pragma once

#include <cstdint>
#include <vector>

namespace brix {

// A colour number of the standard 16-colour PC palette, 0 (black) to 15 (white).
using Colour = std::uint8_t;

// The palette's names for the numbers, so that a drawing table reads as the screen looks.
namespace colours {
inline constexpr Colour kBlack = 0;
inline constexpr Colour kBlue = 1;
inline constexpr Colour kGreen = 2;
inline constexpr Colour kCyan = 3;
inline constexpr Colour kRed = 4;
inline constexpr Colour kMagenta = 5;
inline constexpr Colour kBrown = 6;
inline constexpr Colour kLightGrey = 7;
inline constexpr Colour kDarkGrey = 8;
inline constexpr Colour kLightBlue = 9;
inline constexpr Colour kLightGreen = 10;
inline constexpr Colour kLightCyan = 11;
inline constexpr Colour kLightRed = 12;
inline constexpr Colour kLightMagenta = 13;
inline constexpr Colour kYellow = 14;
inline constexpr Colour kWhite = 15;
}  // namespace colours

inline constexpr std::uint8_t kFullBlock = 219;
inline constexpr std::uint8_t kMediumShade = 177;
inline constexpr std::uint8_t kBlank = 32;

// One character cell: a code page 437 character in a colour, always on black.
struct Cell {
    std::uint8_t glyph = kBlank;
    Colour colour = colours::kBlack;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct Position {
    int row = 1;
    int col = 1;
    friend bool operator==(const Position&, const Position&) = default;
};

enum class Mode : std::uint8_t {
    Start,  // the 80x25 text mode the system starts in
    Vga12,  // 80x30, set by every desktop
    Vga13,  // 40x25, set by the video configuration
};

struct GridSize {
    int rows;
    int cols;
};

constexpr GridSize size_of(Mode mode) {
    switch (mode) {
        case Mode::Vga12: return {30, 80};
        case Mode::Vga13: return {25, 40};
        case Mode::Start: break;
    }
    return {25, 80};
}

// The cells of the display, 1-based, as the front ends show them.
class Grid {
public:
    explicit Grid(Mode mode = Mode::Start) { reset(mode); }

    void reset(Mode mode);
    void fill_blank();
    // Moves rows first+1..last up by one; the last row becomes blank.
    void scroll_up(int first, int last);

    Mode mode() const { return m_mode; }
    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    bool contains(int row, int col) const {
        return row >= 1 && row <= m_rows && col >= 1 && col <= m_cols;
    }
    const Cell& at(int row, int col) const { return m_cells[index(row, col)]; }
    void set(int row, int col, Cell cell);

    // Counts every change, so that a front end can skip presenting an unchanged grid.
    std::uint64_t revision() const { return m_revision; }
    // The same picture, however either was drawn.
    bool same_cells(const Grid& other) const;
    // The same cells in one row of two grids of one mode.
    bool same_row(const Grid& other, int row) const;
    // One row of another grid of this mode, copied in.
    void copy_row(const Grid& other, int row);

private:
    std::size_t index(int row, int col) const {
        return static_cast<std::size_t>((row - 1) * m_cols + (col - 1));
    }

    Mode m_mode = Mode::Start;
    int m_rows = 0;
    int m_cols = 0;
    std::vector<Cell> m_cells;
    std::uint64_t m_revision = 0;
};

}  // namespace brix
