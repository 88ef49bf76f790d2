/*
 * Checks the text plain_picture makes of a rendered picture, escape sequences included. Blanks
 * after the last character of a row and rows after the last used one are left out, while empty
 * rows between are kept as bare line ends. Each colour sequence starts with 0, so it does not
 * depend on the one before, and each row with text ends in a reset.
 */
#include "terminal_picture/plain_picture.h"

#include <gtest/gtest.h>

namespace brix {
namespace {

TEST(PlainPicture, ReprintsTheGridWithColourCodesUpToItsLastUsedRow) {
    Grid grid(Mode::Start);
    grid.set(2, 2, {kFullBlock, 3});
    grid.set(2, 3, {'W', 12});
    grid.set(4, 1, {'p', 0});  // typed in black: never shown
    grid.set(4, 2, {'!', 12});
    TerminalPicture picture;
    render(grid, picture);

    // Index 16 is the black of the 256-colour cube, used for both the ink of a blank and the
    // background.
    const std::string black256 = "\x1b[0;38;5;16;48;5;16m";
    EXPECT_EQ(plain_picture(picture, ColourDepth::Xterm256),
              "\n" + black256 +
                  " \x1b[0;38;5;37;48;5;16m\u2588\x1b[0;38;5;203;48;5;16mW\x1b[0m\n"
                  "\n" +
                  black256 + " \x1b[0;38;5;203;48;5;16m!\x1b[0m\n");
    // Bright red is bold plus 31 with eight colours, but 91 with sixteen.
    EXPECT_EQ(plain_picture(picture, ColourDepth::Ansi8),
              "\n"
              "\x1b[0;30;40m \x1b[0;36;40m\u2588\x1b[0;1;31;40mW\x1b[0m\n"
              "\n"
              "\x1b[0;30;40m \x1b[0;1;31;40m!\x1b[0m\n");
    EXPECT_NE(plain_picture(picture, ColourDepth::Ansi16).find("\x1b[0;36;40m\u2588\x1b[0;91;40mW"),
              std::string::npos);
    // The background is 0;1;0, one step of green away from pure black, as direct colours below 256
    // are shifted.
    EXPECT_NE(
        plain_picture(picture, ColourDepth::Direct).find("\x1b[0;38;2;0;170;170;48;2;0;1;0m\u2588"),
        std::string::npos);
}

TEST(PlainPicture, FortyColumnCellsKeepTheirTwoColumns) {
    Grid grid(Mode::Vga13);
    grid.set(1, 1, {'A', 15});
    grid.set(1, 2, {kFullBlock, 15});
    TerminalPicture picture;
    render(grid, picture);
    // The continuation cell prints nothing, since the fullwidth letter already moves the cursor
    // two columns.
    EXPECT_EQ(plain_picture(picture, ColourDepth::Monochrome),
              "\x1b[0;1m\uff21\u2588\u2588\x1b[0m\n");
}

TEST(PlainPicture, ForANarrowTerminalInAsciiAlone) {
    Grid grid(Mode::Vga12);
    grid.set(1, 1, {kFullBlock, 15});
    grid.set(1, 2, {kMediumShade, 15});
    grid.set(1, 3, {'x', 15});
    grid.set(1, 4, {130, 15});  // é
    TerminalPicture picture;
    render(grid, picture);
    EXPECT_EQ(plain_picture(picture, ColourDepth::Monochrome, Charset::Narrow),
              "\x1b[0;1m#:x?\x1b[0m\n");
}

TEST(PlainPicture, EmptyGridPrintsNothing) {
    TerminalPicture picture;
    render(Grid(Mode::Vga12), picture);
    // Not even a reset or a line end is written.
    EXPECT_EQ(plain_picture(picture, ColourDepth::Xterm256), "");
}

}  // namespace
}  // namespace brix
