/*
 * Draws small character grids into a pixel picture and checks both the pixels and the rectangles
 * reported as redrawn. Each test sets cells in a Grid, passes it to update(), then reads the
 * result back, mostly through cell_masks(), which turns a cell into one byte per pixel row to
 * compare with a font pattern or a solid mask. The update must come before the reading, since the
 * picture's size and cell height follow the mode of the grid it was last given. The tests share no
 * state: fonts and pictures are built anew for each use.
 */
#include "pixel_picture/pixel_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "pixels/test_fonts.h"
#include "support/vga_palette.h"

namespace brix {
namespace {

using test::pattern_rows;
using test::TestGlyph;
using testing::kVga;

// Opaque black, not 0: a pixel left without its alpha byte is reported by cell_masks() as a wrong
// colour.
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint8_t kDoubleCorner = 201;  // U+2554 in code page 437

// Fonts with a blank, 'A' and the double box corner only: every other character is
// missing from them. The two heights have different rows, to tell them apart.
PsfFont tall_font() {
    return PsfFont::parse(test::psf2(8, 16,
                                     {{std::vector<std::uint8_t>(16, 0), {U' '}},
                                      {pattern_rows(1, 16), {U'A'}},
                                      {pattern_rows(2, 16), {U'\u2554'}}},
                                     true));
}
PsfFont short_font() {
    return PsfFont::parse(test::psf2(8, 8,
                                     {{std::vector<std::uint8_t>(8, 0), {U' '}},
                                      {pattern_rows(3, 8), {U'A'}},
                                      {pattern_rows(4, 8), {U'\u2554'}}},
                                     true));
}

// Parses both fonts again on each call, so the picture returned has drawn nothing yet. The random
// test relies on this for its fresh copy.
PixelPicture picture() {
    return PixelPicture(tall_font(), short_font());
}

// The palette entry holds red, green and blue from bit 16 down and leaves the top byte free for
// the full alpha. The colour indexes the table unchecked, so it must be 0 to 15.
std::uint32_t argb(Colour colour) {
    return 0xFF000000 | kVga[colour];
}

// The rows of a cell as masks of the pixels in `ink`, top bit leftmost; a pixel in any
// colour other than ink and black is a failure.
std::vector<std::uint8_t> cell_masks(const PixelPicture& picture, int row, int col,
                                     std::uint32_t ink) {
    const ModeGeometry& g = picture.geometry();
    std::vector<std::uint8_t> masks;
    for (int y = 0; y < g.cell_height; ++y) {
        unsigned mask = 0;
        for (int x = 0; x < g.cell_width; ++x) {
            // Cells count from 1 and pixels from 0: with cells of 8x16, row 3, column 5 starts at
            // pixel 32,32.
            const std::uint32_t pixel =
                picture.pixel((col - 1) * g.cell_width + x, (row - 1) * g.cell_height + y);
            // Ink is tested before black, so black as the ink would make an empty cell read as
            // solid. Callers pass a visible colour, even for cells that they expect to be black.
            if (pixel == ink) {
                // Pixel 0 sets 0x80 and pixel 7 sets 0x01, so a row fits its byte only while cells
                // are 8 pixels wide.
                mask |= 0x80U >> x;
            } else if (pixel != kBlack) {
                // The failure is not fatal: the bit stays clear and the remaining pixels are still
                // read, so the caller gets a mask for every row of the cell.
                ADD_FAILURE() << "pixel " << x << "," << y << " of cell " << row << "," << col
                              << " is " << std::hex << pixel;
            }
        }
        masks.push_back(static_cast<std::uint8_t>(mask));
    }
    return masks;
}

// The masks expected of a uniform cell: 0xFF in each row for a solid block, 0 for a black cell.
std::vector<std::uint8_t> filled(int height, std::uint8_t mask) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(height), mask);
}

TEST(PixelPicture, EachModeHasItsSizeAndCellsAndFont) {
    struct Case {
        Mode mode;
        int width, height, cell_height;
        std::vector<std::uint8_t> letter;
    };
    const std::vector<Case> cases = {
        {Mode::Start, 640, 400, 16, pattern_rows(1, 16)},
        {Mode::Vga12, 640, 480, 16, pattern_rows(1, 16)},
        {Mode::Vga13, 320, 200, 8, pattern_rows(3, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        PixelPicture pixels = picture();
        Grid grid(c.mode);
        // A letter in the first cell and a block in the last one.
        grid.set(1, 1, {'A', 14});
        grid.set(grid.rows(), grid.cols(), {kFullBlock, 15});
        pixels.update(grid);
        EXPECT_EQ(pixels.mode(), c.mode);
        EXPECT_EQ(pixels.width(), c.width);
        EXPECT_EQ(pixels.height(), c.height);
        EXPECT_EQ(pixels.pitch_bytes(), c.width * 4);
        // One 32-bit pixel for each place; together with a pitch of four times the width, this
        // means no padding between rows.
        EXPECT_EQ(pixels.pixels().size(), static_cast<std::size_t>(c.width * c.height));
        EXPECT_EQ(pixels.geometry().cell_width, 8);
        EXPECT_EQ(pixels.geometry().cell_height, c.cell_height);
        EXPECT_EQ(pixels.width() / 8, grid.cols());
        EXPECT_EQ(pixels.height() / c.cell_height, grid.rows());
        EXPECT_EQ(cell_masks(pixels, 1, 1, argb(14)), c.letter);
        EXPECT_EQ(cell_masks(pixels, grid.rows(), grid.cols(), argb(15)),
                  filled(c.cell_height, 0xFF));
        // The block ends at the picture's corner and starts a cell's width and height in.
        EXPECT_EQ(pixels.pixel(c.width - 9, c.height - 1), kBlack);
        EXPECT_EQ(pixels.pixel(c.width - 1, c.height - c.cell_height - 1), kBlack);
        EXPECT_EQ(pixels.pixel(c.width - 8, c.height - c.cell_height), argb(15));
    }
}

TEST(PixelPicture, ShowsTheSixteenColoursOfTheVgaPalette) {
    Grid grid(Mode::Vga12);
    for (int colour = 0; colour < 16; ++colour)
        grid.set(1, colour + 1, {kFullBlock, static_cast<Colour>(colour)});

    PixelPicture argb_picture = picture();
    argb_picture.update(grid);
    PixelPicture canvas_picture(tall_font(), short_font(), rgba_bytes_palette());
    canvas_picture.update(grid);
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        // A pixel inside the colour's block, off the cell's edges: colour 2 stands in column 3,
        // which covers x 16 to 23, and is probed at x 19.
        const auto [x, y] = std::pair{colour * 8 + 3, 5};
        EXPECT_EQ(argb_picture.pixel(x, y), argb(static_cast<Colour>(colour)));
        // The canvas takes the bytes R, G, B and alpha in that order.
        std::uint8_t bytes[4];
        const std::uint32_t pixel = canvas_picture.pixel(x, y);
        // Copying the bytes out looks at them in memory order, as the canvas does, so the check
        // does not depend on the machine's byte order.
        std::memcpy(bytes, &pixel, 4);
        EXPECT_EQ(bytes[0], kVga[colour] >> 16);
        EXPECT_EQ(bytes[1], kVga[colour] >> 8 & 0xFF);
        EXPECT_EQ(bytes[2], kVga[colour] & 0xFF);
        EXPECT_EQ(bytes[3], 0xFF);
    }
}

TEST(PixelPicture, FullBlockFillsItsCellAndNothingElse) {
    for (const Mode mode : {Mode::Vga12, Mode::Vga13}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PixelPicture pixels = picture();
        Grid grid(mode);
        grid.set(3, 5, {kFullBlock, 4});
        pixels.update(grid);
        const int h = pixels.geometry().cell_height;
        EXPECT_EQ(cell_masks(pixels, 3, 5, argb(4)), filled(h, 0xFF));
        // The cells above, below, left and right. An empty mask alone would allow a stray colour,
        // but cell_masks() fails on that too.
        for (const auto& [row, col] : {std::pair{2, 5}, {4, 5}, {3, 4}, {3, 6}})
            EXPECT_EQ(cell_masks(pixels, row, col, argb(4)), filled(h, 0)) << row << "," << col;
    }
}

TEST(PixelPicture, MediumShadeIsAnEvenCheckerStartingLitAtTheCellsTopLeft) {
    for (const Mode mode : {Mode::Vga12, Mode::Vga13}) {
        SCOPED_TRACE(static_cast<int>(mode));
        PixelPicture pixels = picture();
        Grid grid(mode);
        // Four shades, two by two, so the pattern is seen across cell edges too.
        for (int row = 2; row <= 3; ++row) {
            for (int col = 2; col <= 3; ++col) grid.set(row, col, {kMediumShade, 8});
        }
        pixels.update(grid);
        const int h = pixels.geometry().cell_height;
        std::vector<std::uint8_t> checker(static_cast<std::size_t>(h));
        // 0xAA lights pixels 0, 2, 4 and 6 of the even rows, 0x55 the other four of the odd rows.
        for (int y = 0; y < h; ++y) checker[static_cast<std::size_t>(y)] = y % 2 == 0 ? 0xAA : 0x55;
        for (int row = 2; row <= 3; ++row) {
            for (int col = 2; col <= 3; ++col)
                EXPECT_EQ(cell_masks(pixels, row, col, argb(8)), checker) << row << "," << col;
        }
        // The same pattern in the picture's own coordinates, over cells 2 to 3 both ways. Cell
        // widths and heights are even, so x + y keeps its parity from one cell to the next and the
        // checker runs on without a seam.
        for (int y = h; y < 3 * h; ++y) {
            for (int x = 8; x < 24; ++x) {
                ASSERT_EQ(pixels.pixel(x, y), (x + y) % 2 == 0 ? argb(8) : kBlack) << x << "," << y;
            }
        }
    }
}

TEST(PixelPicture, OtherCharactersComeFromTheFontOrShowBlack) {
    PixelPicture pixels = picture();
    Grid grid(Mode::Vga12);
    grid.set(5, 1, {'A', 14});
    grid.set(5, 2, {kDoubleCorner, 11});
    grid.set(5, 3, {'B', 15});        // not in the font
    grid.set(5, 4, {'A', 0});         // colour 0 hides it
    grid.set(5, 5, {kBlank, 15});     // a space in any colour
    grid.set(5, 6, {0, 15});          // code 0 shows as a space
    grid.set(5, 7, {kFullBlock, 0});  // a block in colour 0
    pixels.update(grid);
    EXPECT_EQ(cell_masks(pixels, 5, 1, argb(14)), pattern_rows(1, 16));
    EXPECT_EQ(cell_masks(pixels, 5, 2, argb(11)), pattern_rows(2, 16));
    // One ink serves all five cells, those in colour 0 included, since any pixel neither white nor
    // black is a failure as well.
    for (int col = 3; col <= 7; ++col)
        EXPECT_EQ(cell_masks(pixels, 5, col, argb(15)), filled(16, 0)) << col;
}

TEST(PixelPicture, RedrawsOnlyTheCellsThatChanged) {
    PixelPicture pixels = picture();
    Grid grid(Mode::Vga12);
    grid.set(2, 2, {kFullBlock, 4});
    grid.set(10, 10, {kFullBlock, 7});

    const PictureChanges first = pixels.update(grid);
    // The first update has no earlier picture to compare with, so it reports the whole area, not
    // just the two blocks.
    EXPECT_TRUE(first.resized);
    EXPECT_EQ(first.rects, (std::vector<PixelRect>{{0, 0, 640, 480}}));

    EXPECT_TRUE(pixels.update(grid).rects.empty());

    struct Step {
        const char* name;
        std::vector<std::pair<Position, Cell>> sets;
        std::vector<PixelRect> drawn;
    };
    // Rectangles are in pixels: row 4, column 3 gives x 2 * 8 = 16 and y 3 * 16 = 48. Columns 3 to
    // 10 of a row make one strip of 8 * 8 = 64 wide, and three rows with the same columns merge
    // into one 48 high; differing columns stay apart.
    const std::vector<Step> steps = {
        {"one cell", {{{4, 3}, {'A', 2}}}, {{16, 48, 8, 16}}},
        {"two cells of a row, and what lies between",
         {{{6, 3}, {'A', 2}}, {{6, 10}, {kMediumShade, 1}}},
         {{16, 80, 64, 16}}},
        {"the same columns of rows one under the other",
         {{{7, 5}, {kFullBlock, 9}}, {{8, 5}, {kFullBlock, 9}}, {{9, 5}, {kFullBlock, 9}}},
         {{32, 96, 8, 48}}},
        {"other columns on the next row",
         {{{11, 1}, {'A', 3}}, {{12, 2}, {'A', 3}}},
         {{0, 160, 8, 16}, {8, 176, 8, 16}}},
        {"a colour change of a space looks the same", {{{20, 20}, {kBlank, 12}}}, {}},
        {"a missing character in another colour looks the same", {{{20, 21}, {'B', 12}}}, {}},
        {"typing in colour 0 over a block", {{{10, 10}, {'x', 0}}}, {{72, 144, 8, 16}}},
        {"a block in a new colour", {{{2, 2}, {kFullBlock, 5}}}, {{8, 16, 8, 16}}},
    };
    // The steps build on one grid and one picture, so their order matters: each expects only its
    // own cells to be redrawn. The last two overwrite the blocks set before the first update.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (const auto& [at, cell] : step.sets) grid.set(at.row, at.col, cell);
        const PictureChanges& changes = pixels.update(grid);
        EXPECT_FALSE(changes.resized);
        EXPECT_EQ(changes.rects, step.drawn);
    }
    // Read with the old block's colour 7 as ink, so that any remnant of it would show.
    EXPECT_EQ(cell_masks(pixels, 10, 10, argb(7)), filled(16, 0));
    EXPECT_EQ(cell_masks(pixels, 2, 2, argb(5)), filled(16, 0xFF));

    // A change of mode redraws everything at the new size, though the new grid is blank; the block
    // from the old mode must be gone.
    const PictureChanges& mode13 = pixels.update(Grid(Mode::Vga13));
    EXPECT_TRUE(mode13.resized);
    EXPECT_EQ(mode13.rects, (std::vector<PixelRect>{{0, 0, 320, 200}}));
    EXPECT_EQ(pixels.width(), 320);
    EXPECT_EQ(cell_masks(pixels, 2, 2, argb(5)), filled(8, 0));
}

// The picture looks only at the rows that it is told changed: it keeps no copy of the grid
// of its own.
TEST(PixelPicture, LooksOnlyAtTheRowsItIsToldChanged) {
    PixelPicture pixels = picture();
    Grid grid(Mode::Vga12);
    pixels.update(grid);
    grid.set(4, 3, {'A', 2});
    grid.set(9, 1, {kFullBlock, 4});
    // Both cells differ from the picture, yet nothing is drawn, because no row is named as
    // changed.
    EXPECT_TRUE(pixels.update(grid, GridChanges::none()).rects.empty());
    GridChanges row_4 = GridChanges::none();
    row_4.mark(4);
    EXPECT_EQ(pixels.update(grid, row_4).rects, (std::vector<PixelRect>{{16, 48, 8, 16}}));
    // Without a list of changes all rows are looked at. Row 4 is already drawn, so only the block
    // still pending in row 9 is reported, at y 8 * 16 = 128.
    EXPECT_EQ(pixels.update(grid).rects, (std::vector<PixelRect>{{0, 128, 8, 16}}));
}

// After any run of changes, told as the console records them, the picture is the one drawn
// afresh from the same grid.
TEST(PixelPicture, UpdatesAddUpToTheWholePicture) {
    // A fixed seed makes each run take the same steps, so a failing round can be repeated.
    std::mt19937 random(11);
    const Mode modes[] = {Mode::Start, Mode::Vga12, Mode::Vga13};
    const std::uint8_t glyphs[] = {kBlank, kFullBlock, kMediumShade, 'A', 'B', kDoubleCorner, 0};
    PixelPicture pixels = picture();
    PresentedPicture presented;
    Grid grid(Mode::Vga12);
    for (int round = 0; round < 60; ++round) {
        // Rounds 19, 39 and 59 reset the grid, possibly to the mode it already has, and then write
        // to it before the picture sees it.
        if (round % 20 == 19) grid.reset(modes[random() % 3]);
        const int changes = static_cast<int>(random() % 40);
        for (int i = 0; i < changes; ++i) {
            const int row = 1 + static_cast<int>(random() % static_cast<unsigned>(grid.rows()));
            const int col = 1 + static_cast<int>(random() % static_cast<unsigned>(grid.cols()));
            // Parts in braces are evaluated from left to right, so the glyph takes its random
            // number before the colour does; as function arguments their order would be open.
            grid.set(row, col, {glyphs[random() % 7], static_cast<Colour>(random() % 16)});
        }
        // The long-lived picture gets only the recorded changes, the fresh one the whole grid; a
        // change missing from the record would leave old pixels here and make the two differ.
        pixels.update(grid, presented.present(grid));
        PixelPicture fresh = picture();
        fresh.update(grid);
        ASSERT_EQ(pixels.width(), fresh.width());
        ASSERT_TRUE(
            std::equal(pixels.pixels().begin(), pixels.pixels().end(), fresh.pixels().begin()))
            << "round " << round;
    }
}

TEST(PixelPicture, RefusesFontsOfOtherSizes) {
    // A font that parses well but has the wrong height, so the refusal must come from the picture.
    // The cases below cover a wrong first font, a wrong second one, and the two swapped.
    const PsfFont fourteen =
        PsfFont::parse(test::psf2(8, 14, {{std::vector<std::uint8_t>(14, 0), {U' '}}}, true));
    EXPECT_THROW(PixelPicture(fourteen, short_font()), FontError);
    EXPECT_THROW(PixelPicture(tall_font(), tall_font()), FontError);
    EXPECT_THROW(PixelPicture(short_font(), tall_font()), FontError);
}

}  // namespace
}  // namespace brix
