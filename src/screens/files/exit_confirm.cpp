#include "screens/files/exit_confirm.h"

#include "screens/menu.h"

namespace brix {
namespace {

// Any answer but "n" ends the system; the letters are what a person would type.
constexpr KeysNamed kYesOrNo[] = {{1, 1, "y"}, {6, 1, "n"}};

constexpr Step kPicture[] = {
    step::box({.top = 13,
               .left = 15,
               .width = 34,
               .body_rows = 3,
               .title = colours::kGreen,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(13, 30, colours::kYellow, "Exit?"),
    step::line(15, 17, colours::kYellow, "Are you sure you want to exit?"),
    step::naming(16, 28, colours::kYellow, "(Y or N)", kYesOrNo),
};

constexpr Command kCommands[] = {{'n', open_desktop}};

// The farewell is cleared at once: it is on the display only for that instant.
[[noreturn]] void exit_system(Console& console) {
    console.locate(25, 60);
    console.set_colour(colours::kLightCyan);
    console.print_line("EXITING...");
    console.clear();
    console.set_colour(colours::kLightGrey);
    console.terminate();
}

}  // namespace

Next ExitConfirmBox::run(Navigator& nav) {
    const std::string line = draw_and_read_command(nav.console(), {kPicture, colours::kYellow});
    // The result is dropped: a line other than "n" matches no command and goes straight on to the
    // ending, so "y" needs no entry in kCommands.
    nav.dispatch_nested(line, kCommands);
    // No return follows, because exit_system does not come back.
    exit_system(nav.console());
}

}  // namespace brix
