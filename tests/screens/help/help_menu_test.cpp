/*
 * Checks the Help menu and the three windows it opens, by what ends up on the character grid and
 * by the tones sounded. The picture test logs a member in, types ahead through the desktop and the
 * menu, and stops with a letter waiting at the last prompt, so the grid is read while that screen
 * is still open. The About box is also opened by itself with a notice of the test's own, to check
 * the width limit. The last test goes back through the desktop with one command line per case and
 * looks for a text that tells which screen the line led to.
 */
#include "screens/help/help_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "screens/help/help_texts.h"
#include "screens/screen_run.h"
#include "support/system_run.h"

namespace brix {
namespace {

using testing::at_member_desktop;
using testing::colours;
using testing::CommandCase;
using testing::expect_commands;
using testing::glyphs;
using testing::kGuestNotice;
using testing::Mark;
using testing::Region;
using testing::ScreenRun;
using testing::SystemRun;

// One screen state: the keys that lead to it and everything expected there. The two pictures cover
// the same region cell by cell, so a change to the region means redrawing both.
struct PictureCase {
    const char* keys;  // at the member desktop; the last, "q", typed but not entered
    // Top row, left column, bottom row, right column, both ends included: {1, 18, 7, 37} is 7 rows
    // of 20 cells.
    Region region;
    std::string_view glyphs;
    // One hex digit for each cell's colour, with "." where the glyph is a blank: "Using Help"
    // reads "e7777.7777", its "U" alone in yellow.
    std::string_view colours;
    // The glyphs at the prompt are the same in every case, so only the colour tells whose prompt
    // is waiting: 7 for the menu, e for a window opened from it.
    std::string_view prompt_colours;  // "Command:? q" at row 2, column 68
    // Compared as a whole list, so a tone too many fails as well as a missing one.
    std::vector<int> tones;           // the login's three, then the screens'
};

// Each window over the one it opens from: the menu over the desktop's Help heading, the
// texts over the menu, whose first two entries stay visible above them. The About box
// shows the installed notice.
TEST(HelpMenu, EachWindowOverTheScreenItOpensFrom) {
    // The three text regions start at row 3 to take in the menu's entries at rows 3 and 4; its
    // "About" at row 5 lies under the window's title bar. They also reach past the window's left
    // edge, where the desktop must survive: the "Top" in the last picture is the start of "Top
    // secret" at row 13, column 3.
    const PictureCase cases[] = {
        {"p\nq",
         {1, 18, 7, 37},
         R"(████████████Kalvorn 
█Help███████████████
████Help████████████
████Using Help███▒██
████About████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
████████████████████
)",
         R"(333333333333eeeeeee.
f777ffffffffffffffff
778877e7888888888777
7788e7777.7777888877
77887e77788888888877
77788888888888888877
77777777777777777777
)",
         "777777777.7\n",
         {300, 300, 350, 300}},
        {"p\nl\nq",
         {3, 6, 15, 50},
         R"(████████████████Help█████████████████████████
████████████████Using Help███▒███████████████
█████████████████Help████████████████████████
███████████Welcome to Help!████████████████▒█
████To go places press the letter that you█▒█
████see in yellow. Then press enter. This██▒█
████is a great way to find your way around!▒█
████Pressing an invalid letter will close██▒█
████The program your in and bring you back█▒█
▒▒██to the desktop.████████████████████████▒█
 s██████████████████████B to go back███████▒█
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
█████████████████████████████████████████████
)",
         R"(777777777777778877e78888888887777777777777777
7777777777777788e7777.77778888777777777777777
77222222222222222eeee222222222222222222222277
77888888888eeeeeee.ee.eeeee888888888888888887
7788ee.ee.eeeeee.eeeee.eee.eeeeee.eeee.eee887
7788eee.ee.eeeeeee.eeee.eeeee.eeeeee.eeee8887
bb88ee.e.eeeee.eee.ee.eeee.eeee.eee.eeeeeee87
ff88eeeeeeee.ee.eeeeeee.eeeeee.eeee.eeeee8887
ff88eee.eeeeeee.eeee.ee.eee.eeeee.eee.eeee887
ff88ee.eee.eeeeeeee88888888888888888888888887
.78888888888888888888888e.ee.ee.eeee888888887
777888888888888888888888888888888888888888887
bbbb777777777777777bbbbbbb77777777bbbbbbb7777
)",
         "eeeeeeeee.e\n",
         {300, 300, 350, 300, 300}},
        // No tone before the prompt.
        {"p\nu\nq",
         {3, 6, 15, 50},
         R"(████████████████Help█████████████████████████
████████████████Using Help███▒███████████████
████████████Using Help███████████████████████
██████████████████████████████████████████▒██
████To use help you just go to help███████▒██
████by pressing P and enter. Then press███▒██
████L this will open the help box. Read███▒██
████and you will know how to work your████▒██
████Kalvorn Inc. Brix like a pro!!!!██████▒██
▒▒████████████████████████████████████████▒██
 s██████████████████████B to go back██████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████████████████████████████████████
)",
         R"(777777777777778877e78888888887777777777777777
7777777777777788e7777.77778888777777777777777
772222222222eeeee.eeee22222222222222222222777
778888888888888888888888888888888888888888877
7788ee.eee.eeee.eee.eeee.ee.ee.eeee8888888877
7788ee.eeeeeeee.e.eee.eeeeee.eeee.eeeee888877
bb88e.eeee.eeee.eeee.eee.eeee.eeee.eeee888877
ff88eee.eee.eeee.eeee.eee.ee.eeee.eeee8888877
ff88eeeeeee.eeee.eeee.eeee.e.eeeeeee888888877
ff8888888888888888888888888888888888888888877
.78888888888888888888888e.ee.ee.eeee888888877
777888888888888888888888888888888888888888877
bbbb777777777777777bbbbbbb77777777bbbbbbb7777
)",
         "eeeeeeeee.e\n",
         {300, 300, 350, 300}},
        {"p\nb\nq",
         {3, 3, 14, 47},
         R"(███████████████████Help██████████████████████
███████████████████Using Help███▒████████████
███████████About Kalvorn Inc. Brix███████████
██████████████████████████████████████████▒██
█████Kalvorn Inc. Brix is an operating████▒██
█████system for PC's. It's is easy to use█▒██
█████fun and good for the whole family!███▒██
██████████████████████████████████████████▒██
████████Licensed to Kalvorn Inc. members██▒██
████████████████████████B to go back.█████▒██
Top▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████████████████████████████████████
)",
         R"(777777777777777778877e78888888887777777777777
7777777777777777788e7777.77778888777777777777
77222222222eeeee.eeeeeee.eeee.eeee22222222777
778888888888888888888888888888888888888888877
77888eeeeeee.eeee.eeee.ee.ee.eeeeeeeee8888877
77888eeeeee.eee.eeeee.eeee.ee.eeee.ee.eee8877
7b888eee.eee.eeee.eee.eee.eeeee.eeeeeee888877
7f8888888888888888888888888888888888888888877
7f888888eeeeeeee.ee.eeeeeee.eeee.eeeeeee88877
778888888888888888888888e.ee.ee.eeeee88888877
f77888888888888888888888888888888888888888877
777777777777777777777777777777777777777777777
)",
         "eeeeeeeee.e\n",
         {300, 300, 350, 300, 300}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.keys);
        SystemRun run;
        at_member_desktop(run, c.keys);
        // Must hold for the pictures to mean anything: the run has to stop at the prompt with "q"
        // unentered, not go on to another screen.
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_EQ(glyphs(run.grid(), c.region), c.glyphs);
        EXPECT_EQ(colours(run.grid(), c.region), c.colours);
        // Each screen asks at the same place, so the "q" here also shows that the letter entered
        // at the screen before, such as the menu's "l", was replaced.
        EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? q\n");
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), c.prompt_colours);
        EXPECT_EQ(run.keys().tone_hertz(), c.tones);
    }
}

// The longest notice the setting allows ends in the window's last column, next to the
// shade.
TEST(AboutBox, ANoticeOfThirtyFourCharactersFillsItsLine) {
    // Static, so that the lambda below can use it without a capture.
    static constexpr std::string_view kNotice = "Licensed to the Kalvorn Inc. crew!";
    // Keeps the text at the limit if it is reworded; a shorter one would pass without reaching the
    // last column.
    static_assert(kNotice.size() == 34);
    ScreenRun run;
    // Passes the notice in directly, so the result does not depend on the installed one.
    run.open([](Navigator& nav) { return AboutBox::show(nav, kNotice); });
    // The notice starts at column 11, so 34 characters end at column 44 and the shade must still
    // stand at column 45.
    EXPECT_EQ(glyphs(run.grid(), {10, 4, 12, 46}), R"(█████████████████████████████████████████▒█
███████Licensed to the Kalvorn Inc. crew!▒█
███████████████████████B to go back.█████▒█
)");
    // The 8 after the notice's last e is the shade in its own colour, not overwritten by the text.
    EXPECT_EQ(colours(run.grid(), {10, 4, 12, 46}), R"(7888888888888888888888888888888888888888887
7888888eeeeeeee.ee.eee.eeeeeee.eeee.eeeee87
78888888888888888888888e.ee.ee.eeeee8888887
)");
}

// The command letters are the yellow ones; each, in both cases, opens its window, which
// the mark, a text only that window draws, tells. The grey first letters of Help and
// About, and words, are no commands: the menu and the desktop end, and the login goes on
// with its guest notice.
TEST(HelpMenu, TheYellowLettersAreItsCommands) {
    // The marks for Help and Using Help are taken from the body text, because both titles are also
    // entries of the menu and would not prove that a window opened.
    constexpr Mark kHelp{6, 17, "Welcome to Help!"};
    constexpr Mark kUsingHelp{7, 10, "To use help"};
    constexpr Mark kAbout{5, 14, "About Kalvorn Inc. Brix"};
    // "p" opens this menu from the desktop but means nothing inside it, and "lu" shows that the
    // whole line is matched, not just its first letter.
    const CommandCase cases[] = {
        {"l", kHelp},         {"L", kHelp},        {"u", kUsingHelp},   {"U", kUsingHelp},
        {"b", kAbout},        {"B", kAbout},       {"h", kGuestNotice}, {"H", kGuestNotice},
        {"p", kGuestNotice},  {"a", kGuestNotice}, {"A", kGuestNotice}, {"Help", kGuestNotice},
        {"lu", kGuestNotice}, {"", kGuestNotice},
    };
    // "p" and Enter bring up the menu from the desktop before each case's command is tried.
    expect_commands("p\n", cases);
}

}  // namespace
}  // namespace brix
