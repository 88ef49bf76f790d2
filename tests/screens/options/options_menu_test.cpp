#include "screens/options/options_menu.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::at_member_desktop;
using testing::colours;
using testing::glyphs;
using testing::SystemRun;

TEST(OptionsMenu, HangsUnderTheOptionsHeadingAndAsksInLightGrey) {
    SystemRun run;
    at_member_desktop(run, "i\nq");  // "q" typed at the menu's prompt, not yet entered
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // Row 7 of the box stays empty.
    EXPECT_EQ(glyphs(run.grid(), {1, 8, 9, 27}), R"(████████████████████
█Options███Help█████
████Reload██████████
████Change..█████▒██
████Quickload████▒██
████Config███████▒██
█████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
████████████████████
)");
    EXPECT_EQ(colours(run.grid(), {1, 8, 9, 27}), R"(33333333333333333333
f777f777fff777ffffff
778877e7778888888777
7788e777777788888877
778877777777e8888877
7788777e778888888877
77888888888888888877
77788888888888888877
bbb77777777777777777
)");
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? q\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "777777777.7\n");
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300}));
}

// The command letters are the yellow ones; each, in both cases, opens its screen, which
// the mark, a text only that screen draws, tells.
TEST(OptionsMenu, EachYellowLetterOpensItsScreen) {
    struct Case {
        std::string_view command;
        int row;
        int col;
        std::string_view mark;
    };
    const Case cases[] = {
        {"c", 4, 24, "Change"},     {"C", 4, 24, "Change"},      {"d", 4, 18, "Quick Load"},
        {"D", 4, 18, "Quick Load"}, {"f", 7, 23, "Config Brix"}, {"F", 7, 23, "Config Brix"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SystemRun run;
        at_member_desktop(run, "i\n" + std::string(c.command) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(c.row, c.col, c.mark));
    }
}

TEST(OptionsMenu, OpensFromTheGuestDesktopToo) {
    SystemRun run;
    run.keys().type("guest\n");
    run.keys().press_during_wait("i", 500ms);   // ends the greeting, then waits in the queue
    run.keys().press_during_wait("\n", 500ms);  // ends the notice
    run.keys().type("d\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(run.shows(4, 18, "Quick Load"));
}

TEST(OptionsMenu, ReloadOpensAFreshDesktop) {
    for (std::string_view reload : {"l\n", "L\n"}) {
        SCOPED_TRACE(reload);
        SystemRun run;
        at_member_desktop(run, "i\n" + std::string(reload));
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        // Grey where the menu stood, and the new desktop's green prompt with nothing typed.
        EXPECT_EQ(colours(run.grid(), {3, 10, 7, 25}), R"(7777777777777777
7777777777777777
7777777777777777
7777777777777777
7777777777777777
)");
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "222222222.f\n");
    }
}

// The first letters of Reload and Quickload are no commands, nor are words: the menu
// ends, the desktop ends, and the login goes on with its guest notice.
TEST(OptionsMenu, AnythingElseEndsTheMenu) {
    for (std::string_view command : {"r", "R", "q", "Q", "Reload", "i", ""}) {
        SCOPED_TRACE(command);
        SystemRun run;
        at_member_desktop(run, "i\n" + std::string(command) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(testing::kGuestNotice));
    }
}

}  // namespace
}  // namespace brix
