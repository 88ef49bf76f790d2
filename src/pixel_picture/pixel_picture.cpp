/*
 * Turns the console's character grid into 32-bit pixels and reports the rectangles that changed.
 * The constructor expands both fonts into row masks once; update then compares each cell's look
 * with the one last drawn, redraws those that differ and joins them into spans. The remembered
 * looks and the pixels describe the same picture, so they are reset together when the mode
 * changes.
 */
#include "pixel_picture/pixel_picture.h"

#include <algorithm>
#include <bit>
#include <string>

#include "console/cp437.h"
#include "console/palette.h"

namespace brix {
namespace {

constexpr int kCellWidth = 8;
// The shade's rows: the even rows lit from the first pixel, the odd rows from the second.
constexpr std::uint8_t kShadeEvenRow = 0xAA;
constexpr std::uint8_t kShadeOddRow = 0x55;

// For each row mask, eight words of all ones where the pixel is lit: a pixel then takes
// its colour without a branch, and a row of eight is a few vector operations.
constexpr auto kRowBits = [] {
    std::array<std::array<std::uint32_t, 8>, 256> bits{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        // Bit 7 is the leftmost pixel: mask 0xA0 gives all ones at x 0 and 2 and zero elsewhere.
        for (unsigned x = 0; x < 8; ++x) bits[mask][x] = (mask & (0x80U >> x)) != 0 ? ~0U : 0U;
    }
    return bits;
}();

}  // namespace

PixelPalette argb8888_palette() {
    PixelPalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = 0xFF000000U | kVgaRgb[i];
    return palette;
}

PixelPalette rgba_bytes_palette() {
    PixelPalette palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const std::uint32_t r = kVgaRgb[i] >> 16 & 0xFFU;
        const std::uint32_t g = kVgaRgb[i] >> 8 & 0xFFU;
        const std::uint32_t b = kVgaRgb[i] & 0xFFU;
        // The bytes must lie in memory as red, green, blue, alpha, so the word depends on the
        // machine's byte order: red 0xAA, green 0x55 and blue 0 make 0xFF0055AA on a little-endian
        // machine and 0xAA5500FF on a big-endian one.
        if constexpr (std::endian::native == std::endian::little) {
            palette[i] = 0xFF000000U | b << 16 | g << 8 | r;
        } else {
            palette[i] = r << 24 | g << 16 | b << 8 | 0xFFU;
        }
    }
    return palette;
}

PixelPicture::GlyphSet PixelPicture::glyph_set(const PsfFont& font, int cell_height) {
    if (font.width() != kCellWidth || font.height() != cell_height) {
        throw FontError("a font of 8x" + std::to_string(cell_height) + " pixels is needed, not " +
                        std::to_string(font.width()) + "x" + std::to_string(font.height()));
    }
    GlyphSet set;
    set.height = cell_height;
    // Zero is the default: the blank, and any code the font has no glyph for, keep empty rows.
    set.rows.assign(256 * static_cast<std::size_t>(cell_height), 0);
    for (int code = 0; code < 256; ++code) {
        const auto glyph_code = static_cast<std::uint8_t>(code);
        auto* rows = set.rows.data() + static_cast<std::size_t>(code * cell_height);
        // The full block and the shade are made here and not taken from the font. Both cell
        // heights are even, so the shade's alternating rows continue unbroken from one cell to the
        // next.
        if (glyph_code == kFullBlock) {
            std::fill_n(rows, cell_height, 0xFF);
        } else if (glyph_code == kMediumShade) {
            for (int y = 0; y < cell_height; ++y)
                rows[y] = y % 2 == 0 ? kShadeEvenRow : kShadeOddRow;
        } else if (glyph_code != kBlank) {
            if (auto glyph = font.glyph(cp437_to_unicode(glyph_code)))
                std::copy(glyph->begin(), glyph->end(), rows);
        }
        // Judged by the rows and not by the code, so a glyph that is empty or lacking in the font
        // counts as blank too.
        set.blank[glyph_code] =
            std::all_of(rows, rows + cell_height, [](auto r) { return r == 0; });
    }
    return set;
}

PixelPicture::PixelPicture(const PsfFont& tall_font, const PsfFont& short_font,
                           const PixelPalette& palette)
    : m_palette(palette), m_tall(glyph_set(tall_font, 16)), m_short(glyph_set(short_font, 8)) {
    set_mode(Mode::Start);
}

void PixelPicture::set_mode(Mode mode) {
    m_mode = mode;
    m_geometry = geometry_of(mode);
    m_pixels.assign(static_cast<std::size_t>(width()) * static_cast<std::size_t>(height()),
                    m_palette[0]);
    const auto cells =
        static_cast<std::size_t>(m_geometry.rows) * static_cast<std::size_t>(m_geometry.cols);
    // Look 0 stands for a black cell, which agrees with the pixels just filled with palette entry
    // 0.
    m_shown.assign(cells, 0);
}

const PictureChanges& PixelPicture::update(const Grid& grid, const GridChanges& changes) {
    // The result is a member reused by each update, so a caller has to use the rectangles before
    // calling again.
    m_changes.rects.clear();
    m_changes.resized = grid.mode() != m_mode;
    if (m_changes.resized) set_mode(grid.mode());
    // The first update draws every cell, even if the mode is the starting one and no row is marked
    // as changed.
    const bool everything = m_changes.resized || !m_drawn;
    m_drawn = true;

    const GlyphSet& set = glyphs();
    for (int row = 1; row <= m_geometry.rows; ++row) {
        if (!everything && !changes.row(row)) continue;
        // Columns count from 1, so 0 means that no cell of this row has been redrawn.
        int first = 0;
        int last = 0;
        // The cells of a row lie side by side in the grid.
        const Cell* cells = &grid.at(row, 1);
        std::uint16_t* shown =
            m_shown.data() + static_cast<std::size_t>((row - 1) * m_geometry.cols);
        for (int col = 0; col < m_geometry.cols; ++col) {
            const Cell cell = cells[col];
            // Colour 0 and blank glyphs both show as plain black and share look 0, so a blank that
            // only changes colour is not redrawn. Otherwise glyph 0x41 in colour 0x0E has the look
            // 0x410E.
            const bool black = cell.colour == 0 || set.blank[cell.glyph];
            const auto look = static_cast<std::uint16_t>(black ? 0 : cell.glyph << 8 | cell.colour);
            if (look == shown[col] && !everything) continue;
            shown[col] = look;
            draw_cell(row, col + 1, cell);
            if (first == 0) first = col + 1;
            last = col + 1;
        }
        // One span covers the row from its first to its last redrawn cell, with unchanged cells
        // between them: changes in columns 3 and 10 report 3 to 10.
        if (first != 0) add_span(row, first, last);
    }
    return m_changes;
}

void PixelPicture::draw_cell(int row, int col, Cell cell) {
    const int cell_height = m_geometry.cell_height;
    const std::uint8_t* masks = glyphs().of(cell.glyph);
    const std::uint32_t black = m_palette[0];
    // Holds the bits in which the colour differs from black: XOR with black gives the colour back
    // where the mask is all ones, and leaves black where it is zero.
    const std::uint32_t ink = m_palette[cell.colour & 0x0FU] ^ black;
    const auto stride = static_cast<std::size_t>(width());
    std::uint32_t* out = m_pixels.data() +
                         static_cast<std::size_t>((row - 1) * cell_height) * stride +
                         static_cast<std::size_t>((col - 1) * kCellWidth);
    for (int y = 0; y < cell_height; ++y, out += stride) {
        const auto& bits = kRowBits[masks[y]];
        for (int x = 0; x < kCellWidth; ++x) out[x] = black ^ (ink & bits[x]);
    }
}

void PixelPicture::add_span(int row, int first_col, int last_col) {
    const PixelRect rect{(first_col - 1) * kCellWidth, (row - 1) * m_geometry.cell_height,
                         (last_col - first_col + 1) * kCellWidth, m_geometry.cell_height};
    // Rows that changed in the same columns, one under the other, make one rectangle.
    if (!m_changes.rects.empty()) {
        // Comparing with the last rectangle is enough because update goes down the rows in order.
        // With cells 16 high, equal spans in rows 2 and 3 become one rectangle at y 16 with height
        // 32.
        PixelRect& above = m_changes.rects.back();
        if (above.x == rect.x && above.width == rect.width && above.y + above.height == rect.y) {
            above.height += rect.height;
            return;
        }
    }
    m_changes.rects.push_back(rect);
}

}  // namespace brix
