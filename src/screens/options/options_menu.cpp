#include "screens/options/options_menu.h"

#include "screens/menu.h"
#include "screens/options/change_dialog.h"
#include "screens/options/config.h"
#include "screens/options/quick_load_dialog.h"

namespace brix {
namespace {

// Row 7 of the box stays empty.
constexpr Step kPicture[] = {
    step::box(
        {.top = 3, .left = 10, .width = 15, .body_rows = 4, .title = 8, .body = 8, .shadow = 8}),
    step::line(3, 12, 7, "Re"),
    step::line(3, 14, 14, "l"),
    step::line(3, 15, 7, "oad"),
    step::line(4, 12, 14, "C"),
    step::line(4, 13, 7, "hange.."),
    step::line(5, 12, 7, "Quick"),
    step::line(5, 17, 7, "loa"),
    step::line(5, 20, 14, "d"),
    step::line(6, 12, 7, "Con"),
    step::line(6, 15, 14, "f"),
    step::line(6, 16, 7, "ig"),
};

// Reload is a fresh desktop.
constexpr Command kCommands[] = {
    {'l', open_desktop},
    {'c', ChangeDialog::run},
    {'d', QuickLoadDialog::run},
    {'f', ConfigMenu::run},
};

}  // namespace

Next OptionsMenu::run(Navigator& nav) {
    return run_menu(nav, {kPicture, 7}, kCommands);
}

}  // namespace brix
