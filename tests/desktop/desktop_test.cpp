/*
 * Plays scripted keys into a system run on a virtual clock and checks the desktop it stops at, as
 * glyphs, as colour digits and as a time stamp. The tests that draw a screen set up their keys
 * first and then call run(), which has to report Waiting before the grid is worth reading. Their
 * start times are worked back from the stamp, because the login uses up a little over a second
 * before the desktop is drawn. The last test needs no run and calls format_time_12h directly.
 */
#include "desktop/desktop.h"

#include <gtest/gtest.h>

#include <chrono>

#include "desktop_picture/pieces.h"
#include "support/member_desktop_picture.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::at_member_desktop;
using testing::colours;
using testing::glyphs;
using testing::screen_text;
using testing::SystemRun;

// The leader's login and the second's wait at "APPROVED!" take about 1.2 s of virtual time,
// so a desktop opened after a login that starts here is drawn at 9:05:30.
constexpr LocalTime kNineFiveThirty{2024, 3, 5, 9, 5, 29};

// One digit for each cell, 30 rows of 80, with '.' for a blank and a newline after each row. A row
// so takes 81 characters, and the cell at row r, column c stands at index (r - 1) * 81 + (c - 1).
// The guest test patches the text by that index, so a row of another length would put the patch in
// the wrong cells.
constexpr const char* kGuestColours =
    R"(33333333333333333333333333333eeeeeee.eeee.eeee3333333333333333333333333333333333
ff777fff777f777fff777ffffffffffffffffffffffffffffffffffffffffffffff222222222.fff
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77bbbbbbb777777777777777bbbbbbb77777777bbbbbbb7777777777777777777777777777777777
77ffffffff77777777777777ffffffff7777777ffffffff777777777777777777777777777777777
77ffffffff77777777777777ffffffff7777777ffffffff777777777777777777777777777777777
777fffffff777777777777777fffffff77777777fffffff777777777777777777777777777777777
777f777777777777777777777f7777777777f7777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
777777777777777777777777777777777777777777777777777777777777777ffff.ffff.fffff77
777777777777777777777777777777777777777777777777777777777777777772222.22.2277777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
................................................................................
................................................................................
)";

TEST(Desktop, MemberDesktopPicture) {
    SystemRun run(kNineFiveThirty);
    at_member_desktop(run, "z");  // the first letter of an unknown command
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    // The expected picture is built with the same letter that was typed above, so the two have to
    // change together.
    const testing::DesktopPicture expected = testing::member_desktop_with("z");
    EXPECT_EQ(screen_text(run.grid()), testing::screen_of(expected.glyphs));
    EXPECT_EQ(colours(run.grid(), {1, 1, 30, 80}), testing::screen_of(expected.colours));
}

TEST(Desktop, GuestDesktopPictureHasNoDataBaseNorTopSecret) {
    SystemRun run(kNineFiveThirty);
    run.keys().type("guest\n");
    run.keys().press_during_wait("a", 500ms);  // ends the greeting, then waits in the queue
    run.keys().press_during_wait("b", 500ms);  // ends the notice
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // Row 2, columns 76 to 80: the end of the prompt, then the two keys that ended the waits and
    // now stand there as typed text, then the block behind them.
    EXPECT_EQ(glyphs(run.grid(), {2, 76, 2, 80}), "? ab█\n");
    std::string expected_colours = kGuestColours;
    // 80 + 1 passes row 1 and its newline and 77 more reaches column 78, so indices 158 and 159
    // are changed from "ff" to "22", the colour of the typed "ab".
    expected_colours.replace(80 + 1 + 77, 2, "22");
    EXPECT_EQ(colours(run.grid(), {1, 1, 30, 80}), expected_colours);
}

TEST(Desktop, ArrivalStampShowsTheTimeOfDrawing) {
    struct Case {
        LocalTime login_start;  // a second and a bit before the desktop is drawn
        const char* stamp;
    };
    // The start plus about 1.2 s gives the second shown: 0:15:08 becomes 09 and 13:07:41 becomes
    // 42. The hours cover midnight, written as 12 AM, and an afternoon hour, where 13 becomes 1
    // PM.
    const Case cases[] = {
        {{2024, 1, 1, 0, 15, 8}, "12:15 AM 09"},
        {{2024, 1, 1, 13, 7, 41}, "1:07 PM 42"},
    };
    for (const Case& c : cases) {
        SystemRun run(c.login_start);
        at_member_desktop(run, "z");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(27, 66, c.stamp));
    }
}

// The desktop is drawn at about 9:05:59, and each clock reading moves the time on by a second. The
// first reading gives "9:05 AM", the next falls in 9:06:00 and gives "00", so the stamp joins the
// old minute to the new second. One reading for both parts would show 59 here.
TEST(Desktop, TheStampsSecondsComeFromASecondReading) {
    SystemRun run({2024, 1, 1, 9, 5, 58});
    at_member_desktop(run, "z");
    run.keys().advance_per_clock_reading(1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(run.shows(27, 66, "9:05 AM 00"));
}

TEST(Desktop, FormatTime12h) {
    struct Case {
        const char* time;
        const char* text;
    };
    // Hour 0 reads as 12 AM and hour 12 as 12 PM, later hours lose 12, and a leading zero of the
    // hour goes. The seconds are dropped and not rounded, so 09:05:59 stays 9:05.
    const Case cases[] = {
        {"00:15:09", "12:15 AM"}, {"09:05:59", "9:05 AM"}, {"11:59:00", "11:59 AM"},
        {"12:00:00", "12:00 PM"}, {"13:07:42", "1:07 PM"}, {"23:59:59", "11:59 PM"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_time_12h(c.time), c.text) << c.time;
}

}  // namespace
}  // namespace brix
