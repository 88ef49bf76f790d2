// The six windows with "b" to go back, the tones of their prompts, and how the Help menu
// and the Main window are reached from the desktops and unwind to them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "desktop_picture/pieces.h"
#include "screens/help/back_window.h"
#include "screens/help/help_menu.h"
#include "screens/help/help_texts.h"
#include "screens/help/main_window.h"
#include "screens/screen_run.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::at_member_desktop;
using testing::ScreenRun;
using testing::SystemRun;
using testing::text_at;

struct Window {
    const char* name;
    ScreenFn screen;
};
constexpr Window kBackWindows[] = {
    {"Help", HelpScreen::run},   {"Using Help", UsingHelpScreen::run},
    {"About", AboutBox::run},    {"Files", FilesWindow::run},
    {"Setup", SetupWindow::run}, {"Display", DisplayWindow::run},
};

TEST(BackWindows, OnlyBGoesBackAndAnythingElseEnds) {
    struct Case {
        std::string_view line;
        bool goes_back;
    };
    const Case cases[] = {{"b\n", true},   {"B\n", true},     {" b \n", true}, {"x\n", false},
                          {"bb\n", false}, {"back\n", false}, {"\n", false}};
    for (const Window& w : kBackWindows) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(w.name) + " " + std::string(c.line));
            ScreenRun run;
            run.keys().type(c.line);
            run.open(w.screen);
            EXPECT_EQ(run.went_back(), c.goes_back);
        }
    }
}

// Records, at each tone, the colour of the "Command:" label then on the grid, so that a
// tone before a window's label is heard while the label of the window below still shows.
class LabelAtTones : public testing::ScriptedFrontend {
public:
    const Console* console = nullptr;
    std::vector<int> label_colours;  // -1 where no label stood
    void start_tone(int hertz, Micros duration) override {
        const Grid& grid = console->display().grid();
        label_colours.push_back(text_at(grid, 2, 68, 8) == "Command:" ? grid.at(2, 68).colour : -1);
        ScriptedFrontend::start_tone(hertz, duration);
    }
};

// The menus sound after their labels; of the windows they open, Using Help is silent and
// Files sounds before its own yellow label, while the Main window's white one still shows.
TEST(BackWindows, EachPromptSoundsItsToneWhereItShould) {
    struct Case {
        ScreenFn menu;
        std::string_view keys;
        std::vector<int> label_colours;
    };
    const Case cases[] = {
        {HelpMenu::run, "l\nz\n", {7, 14}},    {HelpMenu::run, "u\nz\n", {7}},
        {HelpMenu::run, "b\nz\n", {7, 14}},    {MainWindow::run, "l\nz\n", {15, 15}},
        {MainWindow::run, "s\nz\n", {15, 14}}, {MainWindow::run, "d\nz\n", {15, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        LabelAtTones frontend;
        Console console(frontend);
        frontend.console = &console;
        console.set_mode(Mode::Vga12);
        draw_desktop_background(console);
        Navigator nav(console, {nullptr, nullptr});  // "z" goes back to no desktop
        frontend.type(c.keys);
        nav.open(c.menu);
        EXPECT_EQ(frontend.label_colours, c.label_colours);
        EXPECT_EQ(frontend.tone_hertz(), std::vector<int>(c.label_colours.size(), 300));
    }
}

// The keys of a guest login, then the keys at the guest desktop: its first command
// ends the greeting, Enter ends the notice, the rest are typed ahead.
void at_guest_desktop(SystemRun& run, std::string_view keys) {
    run.keys().type("guest\n");
    run.keys().press_during_wait(keys.substr(0, 1), 500ms);
    run.keys().press_during_wait(keys.substr(1, 1), 500ms);
    run.keys().type(keys.substr(2));
}

TEST(BackWindows, BothDesktopsOpenTheHelpMenuAndTheMainWindow) {
    struct Case {
        std::string_view command;
        int row;
        int col;
        std::string_view mark;
    };
    const Case cases[] = {{"p\n", 4, 22, "Using Help"},
                          {"P\n", 4, 22, "Using Help"},
                          {"m\n", 17, 33, "Display"},
                          {"M\n", 17, 33, "Display"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SystemRun member;
        at_member_desktop(member, c.command);
        EXPECT_EQ(member.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(member.shows(13, 3, "Top secret"));
        EXPECT_TRUE(member.shows(c.row, c.col, c.mark));

        SystemRun guest;
        at_guest_desktop(guest, c.command);
        EXPECT_EQ(guest.run(), SystemRun::Outcome::Waiting);
        EXPECT_FALSE(guest.shows(13, 3, "Top secret"));
        EXPECT_TRUE(guest.shows(c.row, c.col, c.mark));
    }
}

// "x" at the Help text ends it, the menu and the desktop: the login draws its guest
// notice over what the screen shows, and a key opens the guest desktop.
TEST(BackWindows, AnUnknownLetterUnwindsToTheLoginsGuestNotice) {
    SystemRun at_notice;
    at_member_desktop(at_notice, "p\nl\nx\n");
    EXPECT_EQ(at_notice.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(at_notice.shows(testing::kGuestNotice));
    EXPECT_TRUE(at_notice.shows(6, 17, "Welcome "));  // the notice covers the rest
    EXPECT_TRUE(at_notice.shows(6, 26, "this was made"));

    SystemRun run;
    at_member_desktop(run, "p\nl\nx\n");
    run.keys().press_during_wait("z", 1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(run.shows(2, 68, "Command:? z"));
    EXPECT_TRUE(run.shows(19, 4, "Games"));
    EXPECT_FALSE(run.shows(13, 3, "Top secret"));
}

// Going back replaces the window with the desktop instead of nesting it.
TEST(BackWindows, GoingBackAThousandTimesLeavesTheStackAsDeepAsOnce) {
    for (std::string_view trip :
         {"p\nl\nb\n", "p\nu\nb\n", "p\nb\nb\n", "m\nl\nb\n", "m\ns\nb\n", "m\nd\nb\n"}) {
        SCOPED_TRACE(trip);
        SystemRun run;
        std::string keys;
        for (int i = 0; i < 1000; ++i) keys += trip;
        at_member_desktop(run, keys);
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_EQ(run.console().keys_waiting(), 0u);  // every trip was made
        EXPECT_EQ(run.nav().deepest(), 3);  // the top level, the login and the running screen
    }
}

}  // namespace
}  // namespace brix
