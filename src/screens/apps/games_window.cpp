/*
 * Hands a fixed picture and a table of letters to run_menu, whose result names what runs next;
 * nothing is kept between visits.
 */
#include "screens/apps/games_window.h"

#include "screens/apps/solitare.h"
#include "screens/menu.h"

namespace brix {
namespace {

// The light grey "litare" has to stay last: the prompt takes the colour left current, so ending on
// the go-back text would turn it yellow.
constexpr Step kPicture[] = {
    step::box({.top = 10,
               .left = 13,
               .width = 36,
               .body_rows = 5,
               .title = colours::kGreen,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(10, 17, colours::kYellow, "Games"),
    step::naming(15, 36, colours::kYellow, kGoBackText, kGoBack),
    step::blocks(12, 18, colours::kRed, 6),
    step::blocks(13, 18, colours::kRed, 6),
    step::line(14, 17, colours::kLightGrey, "S"),
    step::hotkey(14, 18, colours::kYellow, "o"),
    step::line(14, 19, colours::kLightGrey, "litare"),
};

// Matches the hotkey step at column 18, the label's second letter; change both together.
constexpr Command kCommands[] = {{'b', open_desktop}, {'o', SolitareScreen::run}};

}  // namespace

// The prompt keeps the grey of the label's last piece.
Next GamesWindow::run(Navigator& nav) {
    return run_menu(nav, {kPicture, kCurrentColour}, kCommands);
}

}  // namespace brix
