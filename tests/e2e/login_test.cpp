#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

TEST(Login, BoxIsDrawnWithExactCellsAndColours) {
    Brix brix;
    ASSERT_TRUE(brix.started) << brix.session.row_text(3);
    EXPECT_EQ(not_the_login_box(brix.session), "");
    // Nothing else on the screen: the grid is anchored at the top-left cell.
    EXPECT_EQ(brix.session.row_text(1), "");
    EXPECT_EQ(brix.session.row_text(15), "");
    EXPECT_EQ(brix.session.text_at(7, 1, 24), std::string(24, ' '));
    // The cursor waits, visible, where the name will be typed.
    EXPECT_TRUE(brix.session.cursor_visible());
    EXPECT_EQ(brix.session.cursor_row(), 7);
    EXPECT_EQ(brix.session.cursor_col(), 40);
}

TEST(Login, LeaderReachesTheDesktop) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    // Waiting for a key, not reading a line: no cursor.
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_EQ(colour_digits(s, 12, 35, 9), "eeeeeeeee");

    // The key that ends the wait is the first key typed at the desktop's prompt.
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(2, 78, "x"));
    ASSERT_TRUE(s.wait_until_idle());
    const testing::DesktopPicture desktop = testing::member_desktop_with("x");
    for (int row = 1; row <= 30; ++row) {
        if (row == testing::kArrivalStampRow) continue;  // the time of the real clock
        EXPECT_EQ(s.text_at(row, 1, 80), desktop.glyphs[row - 1]) << "row " << row;
        EXPECT_EQ(colour_digits(s, row, 1, 80), desktop.colours[row - 1]) << "row " << row;
    }
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 79);
}

TEST(Login, EveryCellHasTheBlackOfThePictureNeverTheThemeDefault) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    ASSERT_TRUE(log_in_as_leader(brix.session));
    brix.session.send("x");
    ASSERT_TRUE(brix.session.wait_for_text(2, 78, "x"));
    ASSERT_TRUE(brix.session.wait_until_idle());
    int wrong = 0;
    for (int row = 1; row <= 30; ++row) {
        for (int col = 1; col <= 80; ++col) {
            const ShownCell cell = brix.session.cell(row, col);
            const bool black_background =
                cell.bg == ShownColour{ShownColour::Kind::Indexed, kXtermBlack};
            const bool theme_colour =
                cell.fg.kind != ShownColour::Kind::Indexed || cell.fg.value < 16;
            if (!black_background || (cell.ch != U' ' && theme_colour)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(theme_colours_used(brix.session.output()), "");
}

TEST(Login, TypedPasswordNeverReachesTheTerminal) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "Vald\r"));
    ASSERT_TRUE(type_line_at(s, 8, 40, "Leader\r"));
    ASSERT_TRUE(s.wait_until([&] { return s.cursor_row() == 9 && s.cursor_col() == 40; }));
    const std::size_t before_password = s.output().size();
    const std::string password = "vortex";
    for (std::size_t i = 0; i < password.size(); ++i) {
        s.send(password.substr(i, 1));
        const int col = 41 + static_cast<int>(i);
        ASSERT_TRUE(s.wait_until([&] { return s.cursor_col() == col; })) << i;
    }
    ASSERT_TRUE(s.wait_until_idle());
    // While the password is typed, only the cursor moves: not one printed character.
    const std::string while_typing = printed_text(s.output().substr(before_password));
    EXPECT_EQ(while_typing.find_first_not_of(' '), std::string::npos) << while_typing;
    EXPECT_EQ(s.text_at(9, 38, 10), std::string(10, ' '));

    s.send("\r");
    ASSERT_TRUE(s.wait_for_text(12, 35, "APPROVED!"));
    EXPECT_EQ(printed_text(s.output()).find("vortex"), std::string::npos);
}

}  // namespace
}  // namespace brix::e2e
