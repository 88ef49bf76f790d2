#include "screens/apps/applications_window.h"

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

// Rows 8 to 20, columns 13 to 53: the window with the desktop around it, the Main and
// Applications icons half covered.
constexpr std::string_view kWindowGlyphs = R"(█████████████████████████████████████████
██████████Applications███████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
████Draw████Type█████Clock████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
█████████████████████████████████████████
)";
constexpr std::string_view kWindowColours = R"(77777777777777777777777777777777777777777
7722222222eeeeeeeeeeee2222222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77886666688811111888866666888888888888877
77886666688811111888866666888888888888877
778877e78888e77788888e7777888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
77777777777777777777777777777777777777777
)";

// Neither desktop's own icons lie in the region, so both show the same picture there.
TEST(ApplicationsWindow, DrawsItsIconsOverEitherDesktopAndAsksInWhite) {
    struct Case {
        const char* name;
        void (*log_in)(SystemRun&);
        std::vector<int> tones;
    };
    const Case cases[] = {
        {"member", [](SystemRun& run) { at_member_desktop(run, "a\nq"); }, {300, 300, 350, 300}},
        {"guest",
         [](SystemRun& run) {
             run.keys().type("guest\n");
             run.keys().press_during_wait("a", 1s);   // ends the greeting's wait
             run.keys().press_during_wait("\n", 1s);  // ends the notice's wait
             run.keys().type("q");
         },
         {350, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemRun run;
        c.log_in(run);  // "q" typed at the window's prompt, not yet entered
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

        EXPECT_EQ(glyphs(run.grid(), {8, 13, 20, 53}), kWindowGlyphs);
        EXPECT_EQ(colours(run.grid(), {8, 13, 20, 53}), kWindowColours);
        EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 80}), "Command:? q██\n");
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 80}), "fffffffff.fff\n");
        EXPECT_EQ(run.keys().tone_hertz(), c.tones);
    }
}

// Each yellow letter opens its application; any other line ends the window, and with it
// the desktop: the login goes on. (The Clock stops at once: the key that ends its loop
// is typed ahead.)
TEST(ApplicationsWindow, OpensEachApplicationOnItsLetterAndEndsOnAnyOtherLine) {
    enum class Opens { Draw, Type, Clock, Nothing };
    struct Case {
        std::string_view line;
        Opens opens;
    };
    const Case cases[] = {
        {"a\n", Opens::Draw},        {"A\n", Opens::Draw},    {"t\n", Opens::Type},
        {"T\n", Opens::Type},        {"c\n", Opens::Clock},   {"C\n", Opens::Clock},
        {"d\n", Opens::Nothing},     {"D\n", Opens::Nothing}, {"cc\n", Opens::Nothing},
        {"Clock\n", Opens::Nothing}, {"\n", Opens::Nothing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SystemRun run;
        at_member_desktop(run, "a\n" + std::string(c.line) + "\x01");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_EQ(run.shows(3, 30, "Draw"), c.opens == Opens::Draw);
        EXPECT_EQ(run.shows(4, 30, "Type"), c.opens == Opens::Type);
        EXPECT_EQ(run.shows(3, 28, "Clock"), c.opens == Opens::Clock);
        EXPECT_EQ(run.shows(testing::kGuestNotice), c.opens == Opens::Nothing);
    }
}

}  // namespace
}  // namespace brix
