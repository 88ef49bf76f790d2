#include "screens/files/file_menu.h"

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

TEST(FileMenu, HangsUnderTheFileHeadingAndAsksInWhite) {
    SystemRun run;
    at_member_desktop(run, "f\nq");  // "q" typed at the menu's prompt, not yet entered
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(glyphs(run.grid(), {1, 1, 9, 14}), R"(██████████████
█File███Option
████Find██████
████Rename█▒██
████New████▒██
████Delete█▒██
████Exit███▒██
███▒▒▒▒▒▒▒▒▒██
██████████████
)");
    EXPECT_EQ(colours(run.grid(), {1, 1, 9, 14}), R"(33333333333333
ff777fff777f77
7788e777888777
7788e777778877
7788e778888877
7788e777778877
77887e77888877
77788888888877
777bbbbbbb7777
)");
    // The desktop's green "f" is still at column 78, now under the white "q".
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 80}), "Command:? q██\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 80}), "fffffffff.fff\n");
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300}));
}

// Each letter, in both cases, opens its screen; the mark is a text only that screen draws.
TEST(FileMenu, EachLetterOpensItsScreen) {
    struct Case {
        std::string_view command;
        int row;
        int col;
        std::string_view mark;
    };
    const Case cases[] = {
        {"x", 13, 30, "Exit?"}, {"X", 13, 30, "Exit?"}, {"f", 4, 24, "Find"}, {"F", 4, 24, "Find"},
        {"r", 4, 24, "Rename"}, {"R", 4, 24, "Rename"}, {"n", 4, 24, "New"},  {"N", 4, 24, "New"},
        {"d", 4, 24, "Delete"}, {"D", 4, 24, "Delete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SystemRun run;
        at_member_desktop(run, "f\n" + std::string(c.command) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(c.row, c.col, c.mark));
    }
}

// Exit's command letter is its yellow "x", not its first letter; words match nothing. The
// menu ends, the desktop ends, and the login goes on with its guest notice.
TEST(FileMenu, AnythingElseEndsTheMenu) {
    for (std::string_view command : {"e", "E", "Find", "ff", ""}) {
        SCOPED_TRACE(command);
        SystemRun run;
        at_member_desktop(run, "f\n" + std::string(command) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(testing::kGuestNotice));
        EXPECT_FALSE(run.shows(13, 30, "Exit?"));
        EXPECT_FALSE(run.shows(4, 24, "Find"));
    }
}

}  // namespace
}  // namespace brix
