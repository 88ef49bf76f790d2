#include "screen_text/screen_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace brix {
namespace {

using Update = ScreenText::Update;
using Strings = std::vector<std::string>;

// Writes code page 437 text into the grid as the console would, in one colour.
void put(Grid& grid, int row, int col, std::string_view text, Colour colour = colours::kYellow) {
    for (const char c : text) grid.set(row, col++, {static_cast<std::uint8_t>(c), colour});
}

void fill_blocks(Grid& grid, int row, Colour colour) {
    for (int col = 1; col <= grid.cols(); ++col) grid.set(row, col, {kFullBlock, colour});
}

// A mode-12 grid with a command prompt on row 2, its "? " at columns 76 and 77.
Grid desktop() {
    Grid grid(Mode::Vga12);
    fill_blocks(grid, 2, colours::kWhite);
    put(grid, 2, 2, "File", colours::kLightGrey);
    put(grid, 2, 68, "Command:", colours::kGreen);
    put(grid, 2, 76, "? ", colours::kGreen);
    return grid;
}
constexpr LineRead kCommandLine{{2, 78}, colours::kGreen};

TEST(ScreenTextTest, RowsAreTheirCharactersWithBlocksShadesAndBlackAsBlanks) {
    struct Case {
        std::vector<Cell> cells;
        std::string text;
    };
    const Case cases[] = {
        {{{'A', 7}, {kFullBlock, 7}, {'b', 7}}, "A b"},
        {{{kMediumShade, 7}, {176, 7}, {178, 7}, {220, 7}, {'x', 7}}, "    x"},
        // Colour 0 hides a typed password on the screen, and here too.
        {{{'p', 7}, {'w', 0}, {'d', 0}, {'!', 7}}, "p  !"},
        {{{0x82, 14}, {0x9C, 14}, {0, 14}, {kBlank, 14}}, "é£"},
        {{{'a', 7}, {kFullBlock, 3}, {kMediumShade, 3}, {'z', 0}}, "a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Grid grid(Mode::Vga13);
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            grid.set(5, static_cast<int>(i) + 1, c.cells[i]);
        }
        EXPECT_EQ(row_text(grid, 5, 1, grid.cols()), c.text);
    }
}

TEST(ScreenTextTest, GivesEveryRowOfANewModeThenOnlyTheRowsThatChanged) {
    ScreenText text;
    Grid grid(Mode::Start);
    put(grid, 3, 33, "Kalvorn Inc. Brix");
    const Update& first = text.update(grid, std::nullopt, true);
    EXPECT_TRUE(first.resized);
    EXPECT_EQ(text.rows(), 25);
    EXPECT_EQ(first.changed_rows.size(), 25U);
    EXPECT_EQ(text.row(3), std::string(32, ' ') + "Kalvorn Inc. Brix");

    put(grid, 12, 35, "APPROVED!");
    put(grid, 14, 1, "same", colours::kBlack);  // changed cells, the same text
    const Update& second = text.update(grid, std::nullopt, true);
    EXPECT_FALSE(second.resized);
    EXPECT_EQ(second.changed_rows, std::vector<int>{12});
    EXPECT_EQ(second.news, Strings{"APPROVED!"});

    const Update& vga = text.update(Grid(Mode::Vga13), std::nullopt, true);
    EXPECT_TRUE(vga.resized);
    EXPECT_EQ(text.rows(), 25);
    EXPECT_EQ(text.row(3), "");
}

TEST(ScreenTextTest, AnnouncesWhatChangedButNotTheEchoTheTimeOrBeforeTheFirstKey) {
    ScreenText text;
    Grid grid = desktop();
    put(grid, 27, 66, "9:05 AM 30");
    EXPECT_TRUE(text.update(grid, kCommandLine, false).news.empty());

    put(grid, 2, 78, "f");  // typed
    EXPECT_TRUE(text.update(grid, kCommandLine, true).news.empty());
    put(grid, 27, 66, "10:00 AM 01");  // only the time
    EXPECT_TRUE(text.update(grid, kCommandLine, true).news.empty());

    // Entered: a menu opens under the heading, the echo still on row 2.
    put(grid, 3, 5, "Find", colours::kLightGrey);
    put(grid, 4, 5, "Rename   Files", colours::kLightGrey);
    put(grid, 2, 22, "Help", colours::kLightGrey);
    EXPECT_EQ(text.update(grid, kCommandLine, true).news,
              (Strings{"File Help Command:", "Find", "Rename Files"}));

    // Once the line has been read, what is drawn where it was typed is news: an answer.
    put(grid, 2, 78, "NO");
    EXPECT_EQ(text.update(grid, std::nullopt, true).news, Strings{"File Help Command: NO"});

    // A window drawn over the prompt takes the echo with it: its row is news again.
    fill_blocks(grid, 2, colours::kCyan);
    put(grid, 2, 60, "Clock");
    EXPECT_EQ(text.update(grid, std::nullopt, true).news, Strings{"Clock"});
}

TEST(ScreenTextTest, ThePromptIsTheWordsLeftOfItsQuestionMark) {
    struct Case {
        std::string_view row_text;  // from column 1, "? " where the line is read
        int echo_col;
        std::string prompt;
    };
    const Case cases[] = {
        {"#User Name:# ? ", 16, "User Name"},
        {"#Password:##   ", 16, "Password"},  // its "? " in colour 0
        {"######Find what? ", 18, "Find what"},
        {"#File###Options###Help####Command:? ", 37, "Command"},
        {"? ", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row_text);
        Grid grid(Mode::Vga12);
        for (std::size_t i = 0; i < c.row_text.size(); ++i) {
            const char glyph = c.row_text[i];
            grid.set(9, static_cast<int>(i) + 1,
                     glyph == '#' ? Cell{kFullBlock, colours::kCyan}
                                  : Cell{static_cast<std::uint8_t>(glyph), colours::kYellow});
        }
        ScreenText text;
        text.update(grid, LineRead{{9, c.echo_col}, colours::kYellow}, false);
        EXPECT_EQ(text.prompt(), c.prompt);
    }
    ScreenText text;
    text.update(desktop(), std::nullopt, false);
    EXPECT_EQ(text.prompt(), "");
}

TEST(ScreenTextTest, NamesTheScreenAfterTheTopmostTextDrawnSinceTheLastLine) {
    ScreenText text;
    Grid grid = desktop();
    put(grid, 1, 30, "Kalvorn Inc. Brix", colours::kYellow);
    put(grid, 2, 78, "a", colours::kGreen);  // the echo of the line before, still there
    EXPECT_EQ(text.update(grid, kCommandLine, false).name, "Kalvorn Inc. Brix");

    put(grid, 2, 78, "c");
    EXPECT_EQ(text.update(grid, kCommandLine, false).name, std::nullopt);
    put(grid, 3, 28, "Clock  Time:");
    put(grid, 6, 20, "9:05 AM 30");
    EXPECT_EQ(text.update(grid, std::nullopt, false).name, "Clock");
    put(grid, 6, 20, "9:05 AM 31");
    EXPECT_EQ(text.update(grid, std::nullopt, false).name, std::nullopt);
}

}  // namespace
}  // namespace brix
