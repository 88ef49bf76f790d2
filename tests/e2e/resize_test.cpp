#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

TEST(Resize, SmallTerminalShowsANoticeAndTheSystemGoesOn) {
    SessionOptions options;
    options.rows = 20;
    options.cols = 60;
    PtySession s(brix_program(), options);
    ASSERT_TRUE(s.wait_until([&] { return s.screen_contains("80x30"); }, Millis{3000}))
        << s.row_text(1);
    EXPECT_FALSE(s.screen_contains("Kalvorn"));
    EXPECT_FALSE(s.screen_contains("█"));

    // The login reads the name meanwhile, unseen.
    s.send("Vald\r");
    s.resize(30, 80);
    ASSERT_TRUE(s.wait_for_text(3, 33, "Kalvorn Inc. Brix"));
    ASSERT_TRUE(s.wait_for_text(8, 38, "? "));
    EXPECT_EQ(s.text_at(7, 38, 6), "? Vald");
    EXPECT_FALSE(s.screen_contains("80x30"));
    EXPECT_EQ(colour_digits(s, 3, 25, 37), "33333333eeeeeee.eeee.eeee333333333333");
}

TEST(Resize, LargerTerminalIsRedrawnWholeAtOnce) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    const std::size_t before = s.output().size();
    s.resize(40, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.cursor_row() == 7 && s.output().size() > before; }));
    ASSERT_TRUE(s.wait_until_idle());
    // The whole picture is sent again, not only what the terminal lost.
    const std::string redraw = printed_text(s.output().substr(before));
    EXPECT_NE(redraw.find("Kalvorn Inc. Brix"), std::string::npos);
    EXPECT_NE(redraw.find("User Name:"), std::string::npos);
    EXPECT_EQ(s.text_at(3, 33, 17), "Kalvorn Inc. Brix");
    EXPECT_EQ(s.row_text(1), "");
    EXPECT_EQ(s.text_at(7, 62, 39), std::string(39, ' '));
}

constexpr std::string_view kSizeNotice = "Please make the terminal at least 80x30.";

// The notice alone, from the top-left cell, and no cursor.
std::string not_the_notice_alone(const PtySession& s, int rows) {
    std::string faults;
    if (s.row_text(1) != kSizeNotice) faults += "row 1 shows [" + s.row_text(1) + "]; ";
    for (int row = 2; row <= rows; ++row) {
        if (!s.row_text(row).empty()) faults += "row " + std::to_string(row) + " is not blank; ";
    }
    if (s.cursor_visible()) faults += "cursor shown; ";
    return faults;
}

// The member desktop with `typed` at its prompt, every cell but the arrival stamp's.
std::string not_the_desktop(const PtySession& s, std::string_view typed) {
    const testing::DesktopPicture desktop = testing::member_desktop_with(typed);
    std::string faults;
    for (int row = 1; row <= 30; ++row) {
        if (row == testing::kArrivalStampRow) continue;
        if (s.text_at(row, 1, 80) != desktop.glyphs[row - 1] ||
            colour_digits(s, row, 1, 80) != desktop.colours[row - 1]) {
            faults += "row " + std::to_string(row) + ": " + s.text_at(row, 1, 80) + " " +
                      colour_digits(s, row, 1, 80) + "; ";
        }
    }
    return faults;
}

// At the desktop, the terminal is made too small in one way or another, then given its
// size back: the notice while it is small, then the whole picture exactly as it was, with
// a key typed meanwhile in it.
TEST(Resize, ShrunkInTheMiddleOfASessionAndGrownBack) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    s.send("x");
    ASSERT_TRUE(s.wait_until([&] { return not_the_desktop(s, "x").empty(); }))
        << not_the_desktop(s, "x");
    const std::string stamp = s.row_text(testing::kArrivalStampRow);

    struct Size {
        int rows;
        int cols;
    };
    std::string typed = "x";
    for (const Size small : {Size{29, 80}, Size{30, 79}, Size{20, 60}}) {
        const std::string size = std::to_string(small.cols) + "x" + std::to_string(small.rows);
        s.resize(small.rows, small.cols);
        EXPECT_TRUE(s.wait_until([&] { return not_the_notice_alone(s, small.rows).empty(); }))
            << size << ": " << not_the_notice_alone(s, small.rows);
        if (typed == "x") {
            // The prompt reads on, unseen; one key, which the row has room for.
            typed += "y";
            s.send("y");
        }
        s.resize(30, 80);
        EXPECT_TRUE(s.wait_until([&] { return not_the_desktop(s, typed).empty(); }))
            << size << ": " << not_the_desktop(s, typed);
        EXPECT_EQ(s.row_text(testing::kArrivalStampRow), stamp) << size;
        EXPECT_TRUE(s.cursor_visible()) << size;
        EXPECT_EQ(s.cursor_row(), 2) << size;
        EXPECT_EQ(s.cursor_col(), testing::kDesktopInputCol + static_cast<int>(typed.size()))
            << size;
    }
}

}  // namespace
}  // namespace brix::e2e
