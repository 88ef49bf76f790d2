#include "screens/apps/solitare.h"

#include <span>

#include "screens/apps/app_frame.h"
#include "screens/files/file_menu.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Red, 11 blocks wide and 5 rows high.
constexpr std::array<Step, 5> card_back(int top, int left) {
    return block_area<5>(top, left, 11, colours::kRed);
}

// The top-left card alone on the upper row, three on the lower row.
constexpr auto kDealtCards =
    join(card_back(6, 3), card_back(15, 3), card_back(15, 16), card_back(15, 29));

// Both tables read the same commands; every deal is a new table.
constexpr Command kTableCommands[] = {{'l', DealExitMenu::run}, {'f', FileMenu::run}};

Next run_table(Navigator& nav, std::span<const Step> on_table) {
    draw_app_frame(nav.console(), frames::kSolitare);
    return run_menu(nav, {on_table, colours::kWhite}, kTableCommands);
}

constexpr Step kDealExitPicture[] = {
    step::box({.top = 5,
               .left = 3,
               .width = 9,
               .body_rows = 1,
               .title = colours::kLightGrey,
               .body = colours::kLightGrey,
               .shadow = colours::kLightGrey}),
    step::line(5, 6, colours::kLightGrey, "eal"),
    step::hotkey(5, 5, colours::kYellow, "D"),
    step::line(6, 6, colours::kLightGrey, "xit"),
    step::hotkey(6, 5, colours::kYellow, "E"),
};

constexpr Command kDealExitCommands[] = {{'e', open_desktop}, {'d', SolitareDealtScreen::run}};

}  // namespace

Next SolitareScreen::run(Navigator& nav) {
    return run_table(nav, {});
}

Next SolitareDealtScreen::run(Navigator& nav) {
    return run_table(nav, kDealtCards);
}

Next DealExitMenu::run(Navigator& nav) {
    return run_menu(nav, {kDealExitPicture, colours::kWhite}, kDealExitCommands);
}

}  // namespace brix
