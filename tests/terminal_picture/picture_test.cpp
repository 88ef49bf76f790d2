/*
 * Checks the way from a Grid of PC glyphs to the cells a terminal shows, and from two such
 * pictures to the runs of cells that differ. terminal_cell_of converts one cell, render a whole
 * grid, and render_changes only what was recorded as changed, which must give the same picture as
 * render. Rows and columns count from 1 in grids, pictures and runs, but the flags for changed
 * rows are indexed from 0.
 */
#include "terminal_picture/picture.h"

#include <gtest/gtest.h>

#include <string>

namespace brix {
namespace {

// Codes that are control characters in ASCII are pictures in the PC's character set: 1 is a face,
// 27 an arrow and 127 a house.
TEST(TerminalCell, GlyphsAreTheirUnicodeForms) {
    EXPECT_EQ(terminal_cell_of({kFullBlock, 3}), (TerminalCell{U'\u2588', 3, false}));
    EXPECT_EQ(terminal_cell_of({kMediumShade, 8}), (TerminalCell{U'\u2592', 8, false}));
    EXPECT_EQ(terminal_cell_of({'A', 14}), (TerminalCell{U'A', 14, false}));
    EXPECT_EQ(terminal_cell_of({1, 7}), (TerminalCell{U'\u263a', 7, false}));
    EXPECT_EQ(terminal_cell_of({27, 7}), (TerminalCell{U'\u2190', 7, false}));
    EXPECT_EQ(terminal_cell_of({127, 7}), (TerminalCell{U'\u2302', 7, false}));
}

TEST(TerminalCell, NoControlCharacterEverReachesTheTerminal) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int glyph = 0; glyph < 256; ++glyph) {
        const TerminalCell cell = terminal_cell_of({static_cast<std::uint8_t>(glyph), 15});
        EXPECT_GE(cell.ch, U' ') << glyph;
        // 0x7F is DEL and 0x80 to 0x9F are the C1 controls, which a terminal may obey instead of
        // drawing.
        EXPECT_FALSE(cell.ch >= 0x7F && cell.ch < 0xA0) << glyph;
    }
}

// One common blank lets pictures be compared cell by cell without differences that nobody could
// see, and it keeps the hidden character out of the picture altogether.
TEST(TerminalCell, BlackCellsAndBlanksAreAllTheSameBlank) {
    const TerminalCell blank{};
    EXPECT_EQ(terminal_cell_of({'s', 0}), blank);  // typed in black: a password
    EXPECT_EQ(terminal_cell_of({kFullBlock, 0}), blank);
    EXPECT_EQ(terminal_cell_of({' ', 14}), blank);
    EXPECT_EQ(terminal_cell_of({0, 9}), blank);
}

TEST(TerminalPicture, OneTerminalCellPerGridCellIn80Columns) {
    Grid grid(Mode::Vga12);
    grid.set(1, 1, {kFullBlock, 3});
    grid.set(30, 80, {'x', 15});
    TerminalPicture picture;
    render(grid, picture);
    ASSERT_EQ(picture.rows(), 30);
    ASSERT_EQ(picture.cols(), 80);
    EXPECT_EQ(picture.at(1, 1), (TerminalCell{U'\u2588', 3, false}));
    EXPECT_EQ(picture.at(30, 80), (TerminalCell{U'x', 15, false}));
    EXPECT_EQ(picture.at(1, 2), TerminalCell{});
}

// Grid column c takes terminal columns 2c - 1 and 2c, so column 40 lands on 79 and 80. Blocks and
// shades fill both with the same character; a letter becomes one fullwidth character whose second
// column is marked as its continuation.
TEST(TerminalPicture, FortyColumnModeDrawsEveryCellTwoColumnsWide) {
    Grid grid(Mode::Vga13);
    grid.set(1, 1, {kFullBlock, 4});
    grid.set(1, 2, {kMediumShade, 8});
    grid.set(2, 1, {'A', 14});
    grid.set(2, 2, {130, 14});  // é: no fullwidth form
    grid.set(2, 3, {'z', 0});   // black: blank in both columns
    grid.set(25, 40, {'!', 15});
    TerminalPicture picture;
    render(grid, picture);
    ASSERT_EQ(picture.rows(), 25);
    ASSERT_EQ(picture.cols(), 80);
    const TerminalCell block{U'\u2588', 4, false};
    const TerminalCell shade{U'\u2592', 8, false};
    EXPECT_EQ(picture.at(1, 1), block);
    EXPECT_EQ(picture.at(1, 2), block);
    EXPECT_EQ(picture.at(1, 3), shade);
    EXPECT_EQ(picture.at(1, 4), shade);
    // The fullwidth forms lie 0xFEE0 above ASCII: 'A', 0x41, becomes 0xFF21.
    EXPECT_EQ(picture.at(2, 1), (TerminalCell{U'\uff21', 14, false}));
    EXPECT_TRUE(picture.at(2, 2).continuation);
    // Grid column 2 begins at terminal column 3; the second column is a real blank here, not a
    // continuation, as the character is only one column wide.
    EXPECT_EQ(picture.at(2, 3), (TerminalCell{U'\u00e9', 14, false}));
    EXPECT_EQ(picture.at(2, 4), TerminalCell{});
    EXPECT_EQ(picture.at(2, 5), TerminalCell{});
    EXPECT_EQ(picture.at(2, 6), TerminalCell{});
    EXPECT_EQ(picture.at(25, 79), (TerminalCell{U'\uff01', 15, false}));
    EXPECT_TRUE(picture.at(25, 80).continuation);
}

// The picture still holds the Unicode block: Charset::Narrow changes only how letters fill their
// two columns here, and a byte for the block is chosen when the picture is written out.
TEST(TerminalPicture, ForANarrowTerminalFortyColumnLettersAreFollowedByABlank) {
    Grid grid(Mode::Vga13);
    grid.set(1, 1, {'A', 14});
    grid.set(1, 2, {kFullBlock, 4});
    TerminalPicture picture;
    render(grid, picture, Charset::Narrow);
    EXPECT_EQ(picture.at(1, 1), (TerminalCell{U'A', 14, false}));
    EXPECT_EQ(picture.at(1, 2), TerminalCell{});
    EXPECT_EQ(picture.at(1, 3), (TerminalCell{U'\u2588', 4, false}));
    EXPECT_EQ(picture.at(1, 4), (TerminalCell{U'\u2588', 4, false}));
}

TEST(TerminalPicture, RenderingAgainReusesAndResizes) {
    TerminalPicture picture;
    Grid wide(Mode::Vga12);
    wide.set(30, 1, {'a', 7});
    render(wide, picture);
    Grid start(Mode::Start);
    render(start, picture);
    EXPECT_EQ(picture.rows(), 25);
    // The letter in row 30 must leave no trace, and the result must equal a new blank picture of
    // the smaller size.
    EXPECT_EQ(picture, TerminalPicture(25, 80));
}

TEST(TerminalPicture, RenderingChangesRendersTheChangedRowsAndAllAfterAModeChange) {
    struct Case {
        const char* name;
        Mode before;
        Mode after;
        std::vector<bool> changed;
    };
    // The start mode and the 40-column mode both take 25 rows of 80 terminal columns.
    std::vector<bool> all_rows(25, true);
    std::vector<bool> rows_2_and_25(25, false);
    // Indices 1 and 24 are rows 2 and 25. Row 1 holds the same letter before and after, so it
    // stays unmarked.
    rows_2_and_25[1] = rows_2_and_25[24] = true;
    // The second case keeps the size at 25 by 80 but changes how grid columns map to terminal
    // columns, so comparing sizes alone would miss it.
    for (const Case& c : {Case{"two rows changed", Mode::Start, Mode::Start, rows_2_and_25},
                          Case{"the mode changed", Mode::Start, Mode::Vga13, all_rows},
                          Case{"the size changed", Mode::Vga12, Mode::Start, all_rows}}) {
        SCOPED_TRACE(c.name);
        Grid before(c.before);
        before.set(1, 1, {'a', 7});
        Grid after(c.after);
        after.set(1, 1, {'a', 7});
        after.set(2, 3, {'b', 7});
        after.set(25, 40, {'c', 7});
        // The changes as the console records them between its presents.
        PresentedPicture presented;
        // The picture and the flags are carried from the first call to the second, as the second
        // updates what the first one drew.
        TerminalPicture picture;
        std::vector<bool> changed;
        render_changes(before, presented.present(before), picture, changed);
        // The marks of the first drawing are wiped, so that those compared below come from the
        // second call alone. The length is kept, so where the size changes the call itself must
        // bring 30 flags down to 25.
        changed.assign(changed.size(), false);
        render_changes(after, presented.present(after), picture, changed);
        EXPECT_EQ(changed, c.changed);
        TerminalPicture whole;
        render(after, whole);
        // A row that changed without being redrawn would show up here as a difference from the
        // whole rendering.
        EXPECT_EQ(picture, whole);
    }
}

// Both grids are rendered whole, so the runs depend on changed_runs alone and not on any record of
// changes.
std::vector<ChangedRun> runs_between(const Grid& before, const Grid& after) {
    TerminalPicture shown;
    TerminalPicture next;
    render(before, shown);
    render(after, next);
    std::vector<ChangedRun> runs;
    changed_runs(shown, next, runs);
    return runs;
}

TEST(ChangedRuns, OnlyChangedCellsAreSent) {
    Grid before(Mode::Vga12);
    Grid after(Mode::Vga12);
    EXPECT_TRUE(runs_between(before, after).empty());

    after.set(2, 10, {'a', 7});
    after.set(2, 11, {'b', 7});
    after.set(2, 13, {'c', 7});
    after.set(5, 80, {'d', 7});
    // A run is its row, first column and last column, both included. The unchanged column 12 parts
    // row 2 into two runs.
    const std::vector<ChangedRun> expected = {{2, 10, 11}, {2, 13, 13}, {5, 80, 80}};
    EXPECT_EQ(runs_between(before, after), expected);

    // A blank written over a blank in another colour changes nothing that can be seen.
    Grid recoloured(Mode::Vga12);
    recoloured.set(3, 3, {' ', 12});
    EXPECT_TRUE(runs_between(before, recoloured).empty());
}

TEST(ChangedRuns, DoubleWidthCharactersAreSentWhole) {
    Grid before(Mode::Vga13);
    before.set(1, 3, {'A', 7});
    Grid after = before;
    after.set(1, 3, {'A', 12});  // colour only: both columns of the wide character
    EXPECT_EQ(runs_between(before, after), (std::vector<ChangedRun>{{1, 5, 6}}));

    // Grid column 3 is terminal columns 5 and 6. The fullwidth letter gives way to a narrow one
    // and a blank, so column 6 changes too, from a continuation to a blank.
    Grid narrow = before;
    narrow.set(1, 3, {130, 7});
    EXPECT_EQ(runs_between(before, narrow), (std::vector<ChangedRun>{{1, 5, 6}}));
}

}  // namespace
}  // namespace brix
