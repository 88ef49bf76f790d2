#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/whole_picture.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

TEST(Resize, SmallTerminalShowsANoticeAndTheSystemGoesOn) {
    SessionOptions options;
    options.rows = 20;
    options.cols = 60;
    PtySession s(brix_program(), options);
    ASSERT_TRUE(s.wait_until([&] { return s.screen_contains("80x30"); })) << s.row_text(1);
    EXPECT_FALSE(s.screen_contains("Kalvorn"));
    EXPECT_FALSE(s.screen_contains("█"));

    // The login reads the name meanwhile, unseen.
    s.send("Vald\r");
    s.resize(30, 80);
    ASSERT_TRUE(s.wait_for_text(3, 33, "Kalvorn Inc. Brix"));
    ASSERT_TRUE(s.wait_for_text(8, 38, "? "));
    EXPECT_EQ(s.text_at(7, 38, 6), "? Vald");
    EXPECT_FALSE(s.screen_contains("80x30"));
    // The rows below the cursor's may still be on their way.
    EXPECT_TRUE(s.wait_until([&] {
        return not_the_login_box(s, {7, 8}).empty();
    })) << not_the_login_box(s, {7, 8});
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

// At the desktop, the terminal is made too small in one way or another, then given its
// size back: the notice while it is small, then the whole picture exactly as it was, with
// a key typed meanwhile in it.
TEST(Resize, ShrunkInTheMiddleOfASessionAndGrownBack) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    s.send("x");
    ASSERT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, "x").empty(); }))
        << not_the_desktop_with(s, "x");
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
        EXPECT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, typed).empty(); }))
            << size << ": " << not_the_desktop_with(s, typed);
        EXPECT_EQ(s.row_text(testing::kArrivalStampRow), stamp) << size;
        EXPECT_TRUE(s.cursor_visible()) << size;
        EXPECT_EQ(s.cursor_row(), 2) << size;
        EXPECT_EQ(s.cursor_col(), testing::kDesktopInputCol + static_cast<int>(typed.size()))
            << size;
    }
}

// A place the terminal is made too small at, and how the system goes on there afterwards.
struct ResizedPlace {
    const char* name;
    std::function<bool(PtySession&)> reach;
    std::vector<int> changing_rows;  // left out of the picture: the Clock's time
    // What must follow once the size is back, with no key: the wait ends, the Clock runs.
    std::function<bool(PtySession&)> goes_on;
    friend std::ostream& operator<<(std::ostream& os, const ResizedPlace& p) {
        return os << p.name;
    }
};

const ResizedPlace resized_places[] = {
    {"menu", in_file_menu, {}, nullptr},
    {"dialog", in_find_dialog, {}, nullptr},
    {"timed_wait",
     in_find_answer_wait,
     {},
     [](PtySession& s) {
         // Still in the wait, which then ends by itself with a fresh desktop.
         return s.program_waits_with_a_time_limit() &&
                s.wait_until([&] { return not_the_desktop_with(s, "").empty(); });
     }},
    {"clock",
     in_clock,
     {6},
     [](PtySession& s) {
         const std::string time = s.text_at(6, 20, 11);
         return s.wait_until([&] { return s.text_at(6, 20, 11) != time; });
     }},
    {"forty_columns", in_forty_columns, {}, nullptr},
};

class Resized : public ::testing::TestWithParam<ResizedPlace> {};

// Too small, the notice alone; given its size back, the picture exactly as it was, the
// cursor where it was, and the system going on.
TEST_P(Resized, ShowsTheNoticeThenThePictureAsItWas) {
    const ResizedPlace& place = GetParam();
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(place.reach(s)) << s.row_text(2);
    const Picture before = Picture::of(s);
    const bool cursor_shown = s.cursor_visible();
    const int cursor_row = s.cursor_row();
    const int cursor_col = s.cursor_col();

    s.resize(20, 60);
    EXPECT_TRUE(s.wait_until([&] { return not_the_notice_alone(s, 20).empty(); }))
        << not_the_notice_alone(s, 20);
    s.resize(30, 80);
    EXPECT_TRUE(s.wait_until([&] { return before.differences(s, place.changing_rows).empty(); }))
        << before.differences(s, place.changing_rows);
    // The cursor is placed last, after the picture.
    EXPECT_TRUE(s.wait_until([&] {
        return s.cursor_visible() == cursor_shown &&
               (!cursor_shown || (s.cursor_row() == cursor_row && s.cursor_col() == cursor_col));
    })) << "cursor at "
        << s.cursor_row() << "," << s.cursor_col();
    if (place.goes_on) {
        EXPECT_TRUE(place.goes_on(s)) << s.row_text(6);
    }
}

INSTANTIATE_TEST_SUITE_P(Places, Resized, ::testing::ValuesIn(resized_places),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
