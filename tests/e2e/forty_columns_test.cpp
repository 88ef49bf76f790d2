#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

// Options, Config, Video config, VGA graphics: the desktop is drawn again in the
// 40-column mode, every grid cell two terminal columns wide.
TEST(FortyColumns, EveryCellIsTwoTerminalColumnsWide) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(in_forty_columns(s)) << s.row_text(19);

    // Whatever the picture, each grid cell is a pair of terminal cells: a block or shade
    // twice, a fullwidth letter and its right half, or a narrow character and a blank.
    constexpr auto kRightHalf = static_cast<char32_t>(-1);
    int doubled_blocks = 0;
    int fullwidth = 0;
    std::string faults;
    for (int row = 1; row <= 25; ++row) {
        for (int col = 1; col <= 40; ++col) {
            const ShownCell left = s.cell(row, 2 * col - 1);
            const ShownCell right = s.cell(row, 2 * col);
            const std::string at = "(" + std::to_string(row) + "," + std::to_string(col) + ") ";
            if (left.ch == U'\u2588' || left.ch == U'\u2592') {
                if (right.ch != left.ch || !(right.fg == left.fg)) faults += at + "half a block; ";
                ++doubled_blocks;
            } else if (left.width == 2) {
                if (right.ch != kRightHalf) faults += at + "wide without its half; ";
                if (left.ch < 0xFF01 || left.ch > 0xFFE6) faults += at + "not a fullwidth form; ";
                ++fullwidth;
            } else if (right.ch != U' ') {
                faults += at + "two characters in one cell; ";
            }
        }
    }
    EXPECT_EQ(faults, "");
    EXPECT_GT(doubled_blocks, 500);
    EXPECT_GT(fullwidth, 5);
    // Grid cell (19, 4), the Games label's hotkey, is terminal columns 7 and 8.
    EXPECT_EQ(static_cast<std::uint32_t>(s.cell(19, 7).ch), 0xFF27U);  // Ｇ
    EXPECT_EQ(colour_digit(s.cell(19, 7), Palette::Xterm256), 'f');
    EXPECT_EQ(colour_digit(s.cell(19, 9), Palette::Xterm256), '7');
    // Nothing below the mode's 25 rows.
    for (int row = 26; row <= 30; ++row) EXPECT_EQ(s.row_text(row), "") << row;
}

}  // namespace
}  // namespace brix::e2e
