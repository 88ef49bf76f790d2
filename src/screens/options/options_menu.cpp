/*
 * Draws a drop-down of four entries from a fixed list of steps and gives it to run_menu with a
 * table from letters to screens. Three of the letters lead to two dialogs and a further menu, the
 * fourth to open_desktop.
 */
#include "screens/options/options_menu.h"

#include "screens/menu.h"
#include "screens/options/change_dialog.h"
#include "screens/options/config.h"
#include "screens/options/quick_load_dialog.h"

namespace brix {
namespace {

// Row 7 of the box stays empty.
constexpr Step kPicture[] = {
    step::box({.top = 3,
               .left = 10,
               .width = 15,
               .body_rows = 4,
               .title = colours::kDarkGrey,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(3, 12, colours::kLightGrey, "Re"),
    step::hotkey(3, 14, colours::kYellow, "l"),
    step::line(3, 15, colours::kLightGrey, "oad"),
    step::hotkey(4, 12, colours::kYellow, "C"),
    step::line(4, 13, colours::kLightGrey, "hange.."),
    step::line(5, 12, colours::kLightGrey, "Quick"),
    step::line(5, 17, colours::kLightGrey, "loa"),
    step::hotkey(5, 20, colours::kYellow, "d"),
    step::line(6, 12, colours::kLightGrey, "Con"),
    step::hotkey(6, 15, colours::kYellow, "f"),
    step::line(6, 16, colours::kLightGrey, "ig"),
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
    // Nothing ties the two tables together: each letter drawn with step::hotkey has its lower-case
    // twin in kCommands, so a renamed entry must be changed in both.
    return run_menu(nav, {kPicture, colours::kLightGrey}, kCommands);
}

}  // namespace brix
