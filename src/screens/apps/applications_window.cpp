#include "screens/apps/applications_window.h"

#include "screens/apps/clock_window.h"
#include "screens/apps/draw_screen.h"
#include "screens/apps/type_screen.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Each icon is two rows of five blocks with its label on the row below.
constexpr Step kPicture[] = {
    step::box(
        {.top = 9, .left = 15, .width = 36, .body_rows = 8, .title = 2, .body = 8, .shadow = 8}),
    step::line(9, 23, 14, "Applications"),
    step::blocks(14, 17, 6, 5),
    step::blocks(15, 17, 6, 5),
    step::line(16, 17, 7, "Dr"),
    step::line(16, 19, 14, "a"),
    step::line(16, 20, 7, "w"),
    step::blocks(14, 25, 1, 5),
    step::blocks(15, 25, 1, 5),
    step::line(16, 26, 7, "ype"),
    step::line(16, 25, 14, "T"),
    step::blocks(14, 34, 6, 5),
    step::blocks(15, 34, 6, 5),
    step::line(16, 35, 7, "lock"),
    step::line(16, 34, 14, "C"),
};

// Draw opens on its yellow "a", not on its first letter.
constexpr Command kCommands[] = {
    {'a', DrawScreen::run},
    {'t', TypeScreen::run},
    {'c', ClockWindow::run},
};

}  // namespace

Next ApplicationsWindow::run(Navigator& nav) {
    return run_menu(nav, {kPicture, 15}, kCommands);
}

}  // namespace brix
