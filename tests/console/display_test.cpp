/*
 * Drives a Display directly, with no front end, and reads its grid, cursor and scroll count back
 * to pin down where text lands. Rows and columns count from 1. The tests in Mode::Vga12 rely on 80
 * columns, on rows 1 to 29 scrolling and on row 30 staying put. A cursor in column 81 means that
 * the row is full and the move to the next one is still owed.
 */
#include "console/display.h"

#include <gtest/gtest.h>

#include <string>

#include "support/picture.h"

namespace brix {
namespace {

using testing::row_text;

TEST(Display, FullWidthLinesFillOneRowEachWithoutScrolling) {
    Display display(Mode::Vga12);
    display.set_colour(7);
    const std::string blocks(80, static_cast<char>(kFullBlock));
    // 28 lines fill rows 1 to 28 and leave the cursor on row 29, just short of a scroll. Each line
    // ends with the wrap pending; if both the wrap and the line end moved down, every line would
    // take two rows.
    for (int i = 0; i < 28; ++i) display.print_line(blocks);

    EXPECT_EQ(display.cursor(), (Position{29, 1}));
    EXPECT_EQ(display.scroll_count(), 0u);
    EXPECT_EQ(display.grid().at(28, 80), (Cell{kFullBlock, 7}));
    EXPECT_EQ(display.grid().at(29, 1), Cell{});
}

TEST(Display, TextThatDoesNotFitMovesToTheNextRowFirst) {
    Display display(Mode::Vga12);
    display.locate(5, 75);
    display.print_text("123456");  // six cells left: fits
    EXPECT_EQ(row_text(display.grid(), 5), std::string(74, ' ') + "123456");
    EXPECT_EQ(display.cursor(), (Position{5, 81}));  // the pending wrap

    display.locate(7, 75);
    // Six cells are left for ten characters, so the text moves down whole instead of being split,
    // and row 7 stays blank.
    display.print_text("0123456789");
    EXPECT_EQ(row_text(display.grid(), 7), "");
    EXPECT_EQ(row_text(display.grid(), 8), "0123456789");
}

TEST(Display, PendingWrapMovesOnlyWhenTheNextCharacterComes) {
    Display display(Mode::Vga12);
    display.locate(3, 79);
    display.print_text("ab");
    EXPECT_EQ(display.cursor(), (Position{3, 81}));
    display.write_char('c');
    EXPECT_EQ(display.grid().at(4, 1).glyph, 'c');
}

TEST(Display, MovingPastTheScrollingAreaScrollsItAndKeepsTheBottomRow) {
    Display display(Mode::Vga12);
    display.locate(1, 1);
    display.print_text("top");
    display.locate(30, 1);
    display.print_text("bottom");
    display.locate(29, 1);
    // The line end on row 29 moves rows 2 to 29 up by one: "top" is lost, the new text goes to row
    // 28, and the cursor stays on the emptied row 29.
    display.print_line("last scrolling row");

    EXPECT_EQ(display.cursor(), (Position{29, 1}));
    EXPECT_EQ(row_text(display.grid(), 28), "last scrolling row");
    EXPECT_EQ(row_text(display.grid(), 29), "");
    EXPECT_EQ(row_text(display.grid(), 30), "bottom");
    EXPECT_EQ(row_text(display.grid(), 1), "");

    display.locate(30, 10);
    display.end_line();  // from the bottom row: a scroll, and the last scrolling row
    EXPECT_EQ(display.cursor(), (Position{29, 1}));
    EXPECT_EQ(row_text(display.grid(), 27), "last scrolling row");
}

TEST(Display, ColourZeroStoresBlanks) {
    Display display(Mode::Vga12);
    display.set_colour(15);
    display.print_text(std::string(5, static_cast<char>(kFullBlock)));
    display.locate(1, 1);
    display.set_colour(0);
    display.print_text("pass");
    // Whole cells are compared, so a letter kept in colour 0 would fail: it must be stored as
    // kBlank.
    for (int col = 1; col <= 4; ++col) EXPECT_EQ(display.grid().at(1, col), (Cell{kBlank, 0}));
    EXPECT_EQ(display.grid().at(1, 5), (Cell{kFullBlock, 15}));
}

TEST(Display, ModesSizeTheGridAndClearIt) {
    Display display;
    EXPECT_EQ(display.grid().rows(), 25);
    EXPECT_EQ(display.grid().cols(), 80);
    display.print_text("x");
    display.set_mode(Mode::Vga13);
    EXPECT_EQ(display.grid().rows(), 25);
    EXPECT_EQ(display.grid().cols(), 40);
    EXPECT_EQ(display.grid().at(1, 1), Cell{});
    EXPECT_EQ(display.cursor(), (Position{1, 1}));
}

TEST(Display, InModeThirteenTextPlacedBeyondTheGridIsLeftOut) {
    Display display(Mode::Vga13);
    display.set_colour(14);
    display.locate(2, 68);
    display.print_line("Command:");
    display.locate(26, 64);
    display.print_line("Time came here:");
    EXPECT_TRUE(display.off_grid());
    // Column 68 is past the 40 columns and row 26 past the 25 rows. Equality with a fresh grid
    // shows that neither text was wrapped or scrolled into view.
    EXPECT_EQ(testing::screen_text(display.grid()), testing::screen_text(Grid(Mode::Vga13)));

    display.locate(2, 38);  // inside again: the ordinary rules, 40 columns wide
    // Columns 38 to 40 hold three characters, so these four go to row 3.
    display.print_text("abcd");
    EXPECT_FALSE(display.off_grid());
    EXPECT_EQ(row_text(display.grid(), 2), "");
    EXPECT_EQ(row_text(display.grid(), 3), "abcd");
}

}  // namespace
}  // namespace brix
