#include "screens/apps/draw_screen.h"

#include "screens/apps/app_frame.h"
#include "screens/files/file_menu.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Brown, down the left edge of the whole canvas.
constexpr auto kToolStrip = block_area<13>(5, 1, 11, colours::kBrown);

constexpr Command kCommands[] = {{'b', open_desktop}, {'f', FileMenu::run}};

}  // namespace

Next DrawScreen::run(Navigator& nav) {
    draw_app_frame(nav.console(), frames::kDraw);
    return run_menu(nav, {kToolStrip, colours::kWhite}, kCommands);
}

}  // namespace brix
