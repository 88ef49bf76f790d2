#include "desktop/desktop.h"

#include "console/drawing.h"
#include "desktop/pieces.h"
#include "screens/apps/applications_window.h"
#include "screens/files/file_menu.h"
#include "screens/options/options_menu.h"

namespace brix {
namespace {

// Screens of a desktop command table are wired here as they are built. The member
// table names the Games window twice: when the first returns, a second one opens.
constexpr Command kMemberCommands[] = {
    {'f', FileMenu::run},
    {'i', OptionsMenu::run},
    {'a', ApplicationsWindow::run},
};
constexpr Command kGuestCommands[] = {
    {'f', FileMenu::run},
    {'i', OptionsMenu::run},
    {'a', ApplicationsWindow::run},
};

enum class Icons { Member, Guest };

// The loading line is cleared at once: it is on the display only for that instant.
void flash_loading_line(Console& console) {
    console.clear();
    console.print_line("");
    console.print_line("                      LOADING KALVORN INC. OS SYSTEM...");
    console.clear();
}

std::string draw_and_read(Console& console, Icons icons) {
    flash_loading_line(console);
    console.set_mode(Mode::Vga12);
    draw_desktop_background(console);
    draw_desktop_icon(console, icons::kGames);
    if (icons == Icons::Member) {
        draw_desktop_icon(console, icons::kDataBase);
        draw_desktop_icon(console, icons::kTopSecret);
    }
    draw_menu_bar(console);
    draw_desktop_icon(console, icons::kMain);
    draw_desktop_icon(console, icons::kApplications);
    draw_arrival_stamp(console);
    return command_prompt(console, Step::kCurrent, PromptTone::None);
}

}  // namespace

Next MemberDesktop::run(Navigator& nav) {
    const std::string line = draw_and_read(nav.console(), Icons::Member);
    return nav.dispatch(line, kMemberCommands);
}

Next GuestDesktop::run(Navigator& nav) {
    const std::string line = draw_and_read(nav.console(), Icons::Guest);
    return nav.dispatch(line, kGuestCommands);
}

}  // namespace brix
