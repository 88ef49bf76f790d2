#include "screens/help/help_menu.h"

#include "screens/help/help_texts.h"
#include "screens/menu.h"

namespace brix {
namespace {

constexpr Step kPicture[] = {
    step::box(
        {.top = 3, .left = 20, .width = 15, .body_rows = 2, .title = 8, .body = 8, .shadow = 8}),
    step::line(3, 22, 7, "He"),
    step::line(3, 24, 14, "l"),
    step::line(3, 25, 7, "p"),
    step::line(4, 22, 14, "U"),
    step::line(4, 23, 7, "sing Help"),
    step::line(5, 22, 7, "A"),
    step::line(5, 23, 14, "b"),
    step::line(5, 24, 7, "out"),
};

constexpr Command kCommands[] = {
    {'l', HelpScreen::run},
    {'u', UsingHelpScreen::run},
    {'b', AboutBox::run},
};

}  // namespace

Next HelpMenu::run(Navigator& nav) {
    return run_menu(nav, {kPicture, 7}, kCommands);
}

}  // namespace brix
