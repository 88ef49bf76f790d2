/*
 * Shows three help entries as a drop-down and opens the screen whose letter is typed. The entries'
 * yellow letters and the command table must agree.
 */
#include "screens/help/help_menu.h"

#include "screens/help/help_texts.h"
#include "screens/menu.h"

namespace brix {
namespace {

// The box has three usable rows from two body rows: the title row 3 is dark grey like body rows 4
// and 5, so it can hold the first entry.
constexpr Step kPicture[] = {
    step::box({.top = 3,
               .left = 20,
               .width = 15,
               .body_rows = 2,
               .title = colours::kDarkGrey,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(3, 22, colours::kLightGrey, "He"),
    step::hotkey(3, 24, colours::kYellow, "l"),
    step::line(3, 25, colours::kLightGrey, "p"),
    step::hotkey(4, 22, colours::kYellow, "U"),
    step::line(4, 23, colours::kLightGrey, "sing Help"),
    step::line(5, 22, colours::kLightGrey, "A"),
    step::hotkey(5, 23, colours::kYellow, "b"),
    step::line(5, 24, colours::kLightGrey, "out"),
};

// Neither "h" nor "a" is listed, so the first letters of Help and About end the menu without
// opening anything.
constexpr Command kCommands[] = {
    {'l', HelpScreen::run},
    {'u', UsingHelpScreen::run},
    {'b', AboutBox::run},
};

}  // namespace

Next HelpMenu::run(Navigator& nav) {
    return run_menu(nav, {kPicture, colours::kLightGrey}, kCommands);
}

}  // namespace brix
