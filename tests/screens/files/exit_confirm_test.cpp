#include "screens/files/exit_confirm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::colours;
using testing::glyphs;
using testing::screen_text;
using testing::SystemRun;

// The leader at the member desktop, then "f" and "x": the Exit confirmation asks.
void at_exit_confirmation(SystemRun& run, std::string_view answer) {
    testing::at_member_desktop(run, "f\nx\n" + std::string(answer));
}

// The exit leaves a cleared display with light grey current, and the front end ended.
void expect_exited(SystemRun& run) {
    EXPECT_TRUE(run.keys().ended());
    EXPECT_EQ(screen_text(run.grid()).find_first_not_of(" \n"), std::string::npos);
    EXPECT_EQ(run.console().display().colour(), 7);
}

TEST(ExitConfirm, AsksOverTheDesktopInYellow) {
    SystemRun run;
    at_exit_confirmation(run, "q");  // typed, not yet entered
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(glyphs(run.grid(), {12, 14, 18, 50}), R"(█████████████████████████████████████
████████████████Exit?████████████████
███████████████████████████████████▒█
███Are you sure you want to exit?██▒█
██████████████(Y or N)█████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
████████████▒▒▒▒▒▒▒████████▒▒▒▒▒▒▒███
)");
    EXPECT_EQ(colours(run.grid(), {12, 14, 18, 50}), R"(7777777777777777777777777777777777777
7222222222222222eeeee2222222222222277
7888888888888888888888888888888888887
788eee.eee.eeee.eee.eeee.ee.eeeee8887
78888888888888ee.ee.ee888888888888887
7788888888888888888888888888888888887
777777777777fffffff77777777fffffff777
)");
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? q\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "eeeeeeeee.e\n");
    // The File menu's prompt tone, then the confirmation's.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300, 300}));
}

// Every answer but "n" counts as yes: the display is cleared, light grey is left current
// and the system ends.
TEST(ExitConfirm, EveryAnswerButNoEndsTheSystemAtOnce) {
    for (std::string_view answer : {"y\n", "Y\n", "yes\n", "q\n", "\n", "no\n"}) {
        SCOPED_TRACE(answer);
        SystemRun run;
        at_exit_confirmation(run, answer);
        EXPECT_EQ(run.run(), SystemRun::Outcome::Ended);
        expect_exited(run);
    }
}

TEST(ExitConfirm, NoOpensTheDesktopAndEndsTheSystemWhenItReturns) {
    for (std::string_view no : {"n\n", "N\n"}) {
        SCOPED_TRACE(no);
        SystemRun waiting;
        at_exit_confirmation(waiting, no);
        EXPECT_EQ(waiting.run(), SystemRun::Outcome::Waiting);
        EXPECT_FALSE(waiting.keys().ended());
        // A fresh desktop: grey where the confirmation stood, and the desktop's green prompt.
        EXPECT_EQ(colours(waiting.grid(), {14, 15, 14, 48}), std::string(34, '7') + "\n");
        EXPECT_EQ(glyphs(waiting.grid(), {2, 68, 2, 78}), "Command:? █\n");
        EXPECT_EQ(colours(waiting.grid(), {2, 68, 2, 77}), "222222222.\n");

        // Enter alone ends the new desktop; the confirmation resumes and ends the system.
        SystemRun run;
        at_exit_confirmation(run, std::string(no) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Ended);
        expect_exited(run);
    }
}

}  // namespace
}  // namespace brix
