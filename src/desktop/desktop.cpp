#include "desktop/desktop.h"

#include "console/drawing.h"
#include "desktop_picture/pieces.h"
#include "screens/apps/applications_window.h"
#include "screens/apps/games_window.h"
#include "screens/files/file_menu.h"
#include "screens/help/help_menu.h"
#include "screens/help/main_window.h"
#include "screens/members/data_base.h"
#include "screens/members/top_secret.h"
#include "screens/options/options_menu.h"

namespace brix {
namespace {

// The member table names the Games window twice: when the first returns, a second one
// opens. One row a line, as the tables read.
// clang-format off
constexpr Command kMemberCommands[] = {
    {'f', FileMenu::run},
    {'i', OptionsMenu::run},
    {'p', HelpMenu::run},
    {'g', GamesWindow::run},
    {'m', MainWindow::run},
    {'a', ApplicationsWindow::run},
    {'d', DataBaseScreen::run},
    {'t', TopSecretMenu::run},
    {'g', GamesWindow::run},
};
constexpr Command kGuestCommands[] = {
    {'f', FileMenu::run},
    {'i', OptionsMenu::run},
    {'p', HelpMenu::run},
    {'g', GamesWindow::run},
    {'m', MainWindow::run},
    {'a', ApplicationsWindow::run},
};
// clang-format on

// The loading line is cleared at once: it is on the display only for that instant.
void flash_loading_line(Console& console) {
    console.clear();
    console.print_line("");
    console.print_line("                      LOADING KALVORN INC. OS SYSTEM...");
    console.clear();
}

std::string draw_and_read(Console& console, DesktopIcons icons) {
    flash_loading_line(console);
    console.set_mode(Mode::Vga12);
    draw_desktop_picture(console, icons);
    return command_prompt(console, kCurrentColour, PromptTone::None);
}

}  // namespace

Next MemberDesktop::run(Navigator& nav) {
    const std::string line = draw_and_read(nav.console(), DesktopIcons::Member);
    return nav.dispatch(line, kMemberCommands);
}

Next GuestDesktop::run(Navigator& nav) {
    const std::string line = draw_and_read(nav.console(), DesktopIcons::Guest);
    return nav.dispatch(line, kGuestCommands);
}

}  // namespace brix
