#include "screens/apps/applications_window.h"

#include "screens/apps/clock_window.h"
#include "screens/apps/draw_screen.h"
#include "screens/apps/type_screen.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Each icon is two rows of five blocks with its label on the row below.
constexpr Step kPicture[] = {
    step::box({.top = 9,
               .left = 15,
               .width = 36,
               .body_rows = 8,
               .title = colours::kGreen,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(9, 23, colours::kYellow, "Applications"),
    step::blocks(14, 17, colours::kBrown, 5),
    step::blocks(15, 17, colours::kBrown, 5),
    step::line(16, 17, colours::kLightGrey, "Dr"),
    step::hotkey(16, 19, colours::kYellow, "a"),
    step::line(16, 20, colours::kLightGrey, "w"),
    step::blocks(14, 25, colours::kBlue, 5),
    step::blocks(15, 25, colours::kBlue, 5),
    step::line(16, 26, colours::kLightGrey, "ype"),
    step::hotkey(16, 25, colours::kYellow, "T"),
    step::blocks(14, 34, colours::kBrown, 5),
    step::blocks(15, 34, colours::kBrown, 5),
    step::line(16, 35, colours::kLightGrey, "lock"),
    step::hotkey(16, 34, colours::kYellow, "C"),
};

// Draw opens on its yellow "a", not on its first letter.
constexpr Command kCommands[] = {
    {'a', DrawScreen::run},
    {'t', TypeScreen::run},
    {'c', ClockWindow::run},
};

}  // namespace

Next ApplicationsWindow::run(Navigator& nav) {
    return run_menu(nav, {kPicture, colours::kWhite}, kCommands);
}

}  // namespace brix
