#include "screens/apps/clock_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "desktop_picture/pieces.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::at_member_desktop;
using testing::colours;
using testing::glyphs;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;
using testing::SystemRun;
using testing::text_at;

// Keeps every picture the console presents with the time it was presented at, and how
// long each wait that the console asks for may last.
class RecordingFrontend : public ScriptedFrontend {
public:
    using ScriptedFrontend::ScriptedFrontend;
    std::vector<Grid> frames;
    std::vector<Micros> frame_times;
    std::vector<Micros> waits;

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        frames.push_back(grid);
        frame_times.push_back(now());
    }
    Input read_key(Micros deadline) override {
        if (deadline > now() && deadline != kNoDeadline) waits.push_back(deadline - now());
        return ScriptedFrontend::read_key(deadline);
    }
};

// The Clock on its own over the desktop's grey background, its clock started at `start`.
// The desktop it goes back to is a stand-in that shows "? " on the bottom row.
class ClockRun {
public:
    explicit ClockRun(LocalTime start = {2024, 3, 5, 9, 5, 30}) : m_frontend(start) {
        m_console.set_mode(Mode::Vga12);
        draw_desktop_background(m_console);
    }

    RecordingFrontend& keys() { return m_frontend; }
    // Leaves the loop `after` into the run, as a person pressing Alt+1 then.
    void end_loop_after(Micros after) { m_frontend.press_during_wait(keys::kCtrlA, after); }
    void open() {
        try {
            m_nav.open(ClockWindow::run);
        } catch (const ScriptExhausted&) {
        }
    }

    const Grid& grid() const { return m_console.display().grid(); }
    const Console& console() const { return m_console; }
    bool went_back() const { return text_at(grid(), 30, 1, 2) == "? "; }
    // Row 6 from column 19: the frame's first column, the time row and what follows it.
    static std::string time_row(const Grid& grid) { return text_at(grid, 6, 19, 13); }
    static std::string time_colours(const Grid& grid) {
        std::string digits = colours(grid, {6, 19, 6, 31});
        digits.pop_back();
        return digits;
    }

private:
    static Next stand_in_desktop(Navigator& nav) {
        nav.console().locate(30, 1);
        nav.console().read_line("");
        return kEnd;
    }

    RecordingFrontend m_frontend;
    Console m_console{m_frontend};
    Navigator m_nav{m_console, {stand_in_desktop, stand_in_desktop}};
};

// Rows 2 to 19, columns 14 to 56: the Clock over the Applications window over the
// desktop, at 9:05:32 on 03-05-2024.
constexpr std::string_view kPictureGlyphs = R"(ns███Help██████████████████████████████████
██████████████Clock████████████████████████
████████████████████████████████████████▒██
████████Time:███████Present Date:███████▒██
██████9:05 AM 32████03 5  2024 █████████▒██
████████████████████████████████████████▒██
████████████████████████████████████████▒██
█████Hold ALT press 1 then B to go back█▒██
████████████████████████████████████████▒██
█████▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████████████████████████████▒█████
█████████████████████████████████████▒█████
█████████████████████████████████████▒█████
█████████████████████████████████████▒█████
███Draw████Type█████Clock████████████▒█████
█████████████████████████████████████▒█████
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█████
████████████Main███████Applications████████
)";
constexpr std::string_view kPictureColours = R"(77fff777fffffffffffffffffffffffffffffffffff
77772222222222eeeee222222222222222222222777
7777888888888888888888888888888888888888877
77778888eeeee8888888eeeeeee.eeeee8888888877
777788bbbb.bb.bb8888bb.b..bbbb.888888888877
7777888888888888888888888888888888888888877
7777888888888888888888888888888888888888877
72228eeee.eee.eeeee.e.eeee.e.ee.ee.eeee8877
7888888888888888888888888888888888888888877
7888888888888888888888888888888888888888877
7888888888888888888888888888888888888877777
7888888888888888888888888888888888888877777
7886666688811111888866666888888888888877777
7886666688811111888866666888888888888877777
78877e78888e77788888e7777888888888888877777
7888888888888888888888888888888888888877777
7788888888888888888888888888888888888877777
777777777777f7777777777f7777777777777777777
)";

// Rows 3 to 11, columns 18 to 54: the frame alone, with its title.
constexpr std::string_view kEmptyFrameGlyphs = R"(██████████Clock██████████████████████
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
████████████████████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)";
constexpr std::string_view kEmptyFrameColours = R"(2222222222eeeee2222222222222222222227
8888888888888888888888888888888888888
8888888888888888888888888888888888888
8888888888888888888888888888888888888
8888888888888888888888888888888888888
8888888888888888888888888888888888888
8888888888888888888888888888888888888
8888888888888888888888888888888888888
7888888888888888888888888888888888888
)";

TEST(ClockWindow, ShowsTheTimeAndDateOverTheApplicationsWindowAndAsksInYellow) {
    SystemRun run;
    at_member_desktop(run, "a\nc\n");
    run.keys().press_during_wait(keys::kCtrlA, 1500ms);
    run.keys().type("q");  // at the Clock's prompt, not yet entered
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(glyphs(run.grid(), {2, 14, 19, 56}), kPictureGlyphs);
    EXPECT_EQ(colours(run.grid(), {2, 14, 19, 56}), kPictureColours);
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 80}), "Command:? q██\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 80}), "eeeeeeeee.eff\n");
    // The Clock's tone on entry; none before its prompt.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300, 300}));
}

// The 12-hour time in light cyan from column 20, the frame's dark grey on either side.
TEST(ClockWindow, ShowsTheTwelveHourTimeWithItsSeconds) {
    struct Case {
        LocalTime start;
        std::string_view row;
        std::string_view colours;
    };
    const Case cases[] = {
        {{2024, 3, 5, 0, 15, 9}, "█12:15 AM 09█", "8bbbbb.bb.bb8"},
        {{2024, 3, 5, 9, 5, 59}, "█9:05 AM 59██", "8bbbb.bb.bb88"},
        {{2024, 3, 5, 12, 0, 0}, "█12:00 PM 00█", "8bbbbb.bb.bb8"},
        {{2024, 3, 5, 13, 7, 42}, "█1:07 PM 42██", "8bbbb.bb.bb88"},
        {{2024, 3, 5, 23, 59, 59}, "█11:59 PM 59█", "8bbbbb.bb.bb8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ClockRun run(c.start);
        run.end_loop_after(100ms);
        run.open();
        EXPECT_EQ(ClockRun::time_row(run.grid()), c.row);
        EXPECT_EQ(ClockRun::time_colours(run.grid()), c.colours);
    }
}

// The seconds come from a later reading than the hour and minute, as on the desktop's
// stamp: at the turn of a minute they belong to the next one.
TEST(ClockWindow, TheSecondsComeFromASecondReading) {
    ClockRun run({2024, 3, 5, 9, 5, 59});
    run.keys().advance_per_clock_reading(1s);
    run.end_loop_after(100ms);
    run.open();
    const auto first_time =
        std::find_if(run.keys().frames.begin(), run.keys().frames.end(),
                     [](const Grid& g) { return g.at(6, 20).glyph != kFullBlock; });
    ASSERT_NE(first_time, run.keys().frames.end());
    EXPECT_EQ(ClockRun::time_row(*first_time), "█9:05 AM 00██");
}

// From 12:59 to 1:00 the row becomes a character shorter; the frame shows again where
// the longer row's last digit stood.
TEST(ClockWindow, AShorterRowLeavesNothingOfTheLongerOneBehind) {
    struct Case {
        LocalTime start;
        std::string_view before;
        std::string_view after;
    };
    const Case cases[] = {
        {{2024, 3, 5, 12, 59, 59}, "█12:59 PM 59█", "█1:00 PM 00██"},
        {{2024, 3, 5, 0, 59, 59}, "█12:59 AM 59█", "█1:00 AM 00██"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        ClockRun run(c.start);
        run.end_loop_after(1500ms);
        run.open();
        const std::vector<Grid>& frames = run.keys().frames;
        EXPECT_TRUE(std::any_of(frames.begin(), frames.end(),
                                [&](const Grid& g) { return ClockRun::time_row(g) == c.before; }));
        EXPECT_EQ(ClockRun::time_row(run.grid()), c.after);
        EXPECT_EQ(ClockRun::time_colours(run.grid()), "8bbbb.bb.bb88");
    }
}

// The Clock sleeps from one turn of the second to the next: one wait a second, and each
// second on the screen at its turn, across the turns of a minute, an hour, a day and a
// year. Alt+1 in the middle of a wait ends it there.
TEST(ClockWindow, SleepsUntilEachSecondsTurnAndShowsItThen) {
    ClockRun run({1999, 12, 31, 23, 59, 58, 400'000});
    run.end_loop_after(3500ms);
    run.open();
    EXPECT_EQ(run.keys().waits, (std::vector<Micros>{600ms, 1s, 1s, 1s}));
    EXPECT_EQ(run.keys().now(), 3500ms);

    // Each new time row, with the date row beside it and when it was presented.
    std::vector<std::string> shown;
    std::string last_time;
    const std::vector<Grid>& frames = run.keys().frames;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string time = ClockRun::time_row(frames[i]);
        if (frames[i].at(6, 20).glyph == kFullBlock || time == last_time) continue;
        last_time = time;
        const auto at =
            std::chrono::duration_cast<std::chrono::milliseconds>(run.keys().frame_times[i]);
        shown.push_back(time + text_at(frames[i], 6, 33, 14) + " at " + std::to_string(at.count()) +
                        " ms");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{
                         "█11:59 PM 58██12 31  1999 █ at 0 ms",
                         "█11:59 PM 59██12 31  1999 █ at 600 ms",
                         "█12:00 AM 00██01 1  2000  █ at 1600 ms",
                         "█12:00 AM 01██01 1  2000  █ at 2600 ms",
                     }));
}

// Row 6 from column 33: the month, the day and the year between blanks, then the frame.
TEST(ClockWindow, ShowsTheDateInThreePieces) {
    struct Case {
        LocalTime start;
        std::string_view row;
        std::string_view colours;
    };
    const Case cases[] = {
        {{2024, 3, 5, 9, 5, 30}, "█03 5  2024 ██", "8bb.b..bbbb.88"},
        {{1999, 12, 25, 9, 5, 30}, "█12 25  1999 █", "8bb.bb..bbbb.8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ClockRun run(c.start);
        run.end_loop_after(100ms);
        run.open();
        EXPECT_EQ(text_at(run.grid(), 6, 33, 14), c.row);
        EXPECT_EQ(colours(run.grid(), {6, 33, 6, 46}), std::string(c.colours) + "\n");
    }
}

// The clock never gives such a month; the row is built from the date text alone.
TEST(ClockWindow, AMonthOutsideTheYearIsLeftOutOfTheDateRow) {
    EXPECT_EQ(clock_date_row("00-07-2024"), " 7  2024 ");
    EXPECT_EQ(clock_date_row("13-31-0999"), " 31  999 ");
    EXPECT_EQ(clock_date_row("01-01-2000"), "01 1  2000 ");
}

// With the key already waiting, the loop ends at its first check: the frame holds
// nothing, and the prompt is in the frame's dark grey.
TEST(ClockWindow, TheKeyAlreadyWaitingEndsTheLoopBeforeAnyPass) {
    ClockRun run;
    run.keys().type(keys::kCtrlA);
    run.keys().type("q");
    run.open();
    EXPECT_EQ(glyphs(run.grid(), {3, 18, 11, 54}), kEmptyFrameGlyphs);
    EXPECT_EQ(colours(run.grid(), {3, 18, 11, 54}), kEmptyFrameColours);
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? q\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "888888888.8\n");
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
}

// Every other key, "b" and "B" among them, is taken while the loop runs: none of them
// reaches the prompt.
TEST(ClockWindow, TakesEveryOtherKeyWhileItRuns) {
    ClockRun run;
    for (Key key : {Key::character('b'), Key::character('B'), Key::character('x'), keys::kEnter,
                    keys::kUp, keys::kEscape, Key::character(2)}) {
        run.keys().press_during_wait(key, 50ms);
    }
    run.end_loop_after(50ms);
    run.open();
    EXPECT_EQ(run.keys().keys_left(), 0U);
    EXPECT_EQ(run.console().keys_waiting(), 0U);
    EXPECT_EQ(text_at(run.grid(), 9, 19, 34), "Hold ALT press 1 then B to go back");
    EXPECT_EQ(text_at(run.grid(), 2, 68, 11), "Command:? █");  // nothing typed yet
    EXPECT_EQ(run.keys().cursor(), (Position{2, 78}));
    EXPECT_FALSE(run.went_back());
}

// "b" hands over to a fresh desktop in the Clock's place, so the stack stays as deep as
// at the first desktop; any other line ends the Clock, the Applications window that
// opened it and the desktop, and the login goes on.
TEST(ClockWindow, BGoesBackToAFreshDesktopAndAnythingElseEndsIt) {
    SystemRun first;
    at_member_desktop(first, "q");  // typed at its prompt, not entered
    ASSERT_EQ(first.run(), SystemRun::Outcome::Waiting);

    struct Case {
        std::string_view line;
        bool back;
    };
    const Case cases[] = {{"b\n", true},   {"B\n", true}, {"x\n", false},
                          {"bb\n", false}, {"\n", false}, {"back\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SystemRun run;
        at_member_desktop(run, "a\nc\n");
        run.keys().press_during_wait(keys::kCtrlA, 100ms);
        run.keys().type(c.line);
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        if (c.back) {
            // The new desktop covers the Clock and waits at its prompt.
            EXPECT_EQ(text_at(run.grid(), 5, 18, 36), text_at(first.grid(), 5, 18, 36));
            EXPECT_TRUE(run.shows(26, 64, "Time came here:"));
            EXPECT_EQ(run.keys().cursor(), (Position{2, 78}));
            EXPECT_EQ(run.nav().depth(), first.nav().depth());
            EXPECT_EQ(run.nav().deepest(), first.nav().deepest());
        } else {
            EXPECT_TRUE(run.shows(testing::kGuestNotice));
        }
    }
}

}  // namespace
}  // namespace brix
