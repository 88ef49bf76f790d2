#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "console/cell.h"
#include "console/grid_changes.h"
#include "pixel_picture/psf_font.h"

namespace brix {

// The picture behind each mode's grid: columns and rows of cells of a fixed pixel size.
struct ModeGeometry {
    int cols;
    int rows;
    int cell_width;
    int cell_height;
    constexpr int width() const { return cols * cell_width; }
    constexpr int height() const { return rows * cell_height; }
};

// The grid's size is the console's (size_of); the pixels add only the cell: 8 pixels wide,
// 8 high in mode 13's 320x200, 16 high otherwise.
constexpr ModeGeometry geometry_of(Mode mode) {
    const GridSize cells = size_of(mode);
    return {cells.cols, cells.rows, 8, mode == Mode::Vga13 ? 8 : 16};
}

// The 32-bit value that the framebuffer holds for each of the 16 colours. The pixels are
// written in the form the front end hands on, so that it uploads them without converting.
using PixelPalette = std::array<std::uint32_t, 16>;
// 0xFFRRGGBB in a 32-bit word: SDL's ARGB8888, which its renderers take as they stand.
PixelPalette argb8888_palette();
// The bytes R, G, B, 255 in memory, in the order of a canvas's image data.
PixelPalette rgba_bytes_palette();

struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// What an update drew: the front end uploads only these parts of the framebuffer.
struct PictureChanges {
    // The mode, and with it the framebuffer's size, changed; everything was drawn.
    bool resized = false;
    // Rectangles of whole cells, top to bottom, none overlapping another.
    std::vector<PixelRect> rects;
};

// The console's grid as pixels: each cell 8 pixels wide, its glyph in the cell's colour on
// black. The full block fills the cell; the medium shade is a checkerboard whose lit pixels
// are those where x + y is even, the cell's top-left pixel among them, so that shades side
// by side join into one even pattern; every other character comes from the font of the
// mode's cell height, through its Unicode form, and shows as a blank when the font lacks it.
class PixelPicture {
public:
    // The fonts of 8x16 cells (start mode, mode 12) and of 8x8 cells (mode 13); throws
    // FontError if either has another size.
    PixelPicture(const PsfFont& tall_font, const PsfFont& short_font,
                 const PixelPalette& palette = argb8888_palette());

    // Draws the cells whose picture differs from the last update's, looking only in the rows
    // that `changes` names (the others hold what they held at the last update), or every
    // cell after a change of mode and on the first update.
    const PictureChanges& update(const Grid& grid,
                                 const GridChanges& changes = GridChanges::everything());

    Mode mode() const { return m_mode; }
    const ModeGeometry& geometry() const { return m_geometry; }
    int width() const { return m_geometry.width(); }
    int height() const { return m_geometry.height(); }
    // Rows of `width()` pixels, top to bottom, with nothing between them.
    std::span<const std::uint32_t> pixels() const { return m_pixels; }
    int pitch_bytes() const { return width() * static_cast<int>(sizeof(std::uint32_t)); }
    std::uint32_t pixel(int x, int y) const {
        return m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) +
                        static_cast<std::size_t>(x)];
    }

private:
    // One row mask per pixel row of each of the 256 characters, top bit leftmost.
    struct GlyphSet {
        int height = 0;
        std::vector<std::uint8_t> rows;
        std::array<bool, 256> blank{};
        const std::uint8_t* of(std::uint8_t code) const {
            return rows.data() + static_cast<std::size_t>(code) * static_cast<std::size_t>(height);
        }
    };
    static GlyphSet glyph_set(const PsfFont& font, int cell_height);

    const GlyphSet& glyphs() const { return m_geometry.cell_height == 8 ? m_short : m_tall; }
    void set_mode(Mode mode);
    void draw_cell(int row, int col, Cell cell);
    void add_span(int row, int first_col, int last_col);

    PixelPalette m_palette;
    GlyphSet m_tall;
    GlyphSet m_short;
    Mode m_mode = Mode::Start;
    ModeGeometry m_geometry = geometry_of(Mode::Start);
    bool m_drawn = false;
    std::vector<std::uint32_t> m_pixels;
    // What each cell shows: 0 for black, else glyph and colour, so that a change that
    // looks the same draws nothing.
    std::vector<std::uint16_t> m_shown;
    PictureChanges m_changes;
};

}  // namespace brix
