#include "screens/members/member_programs.h"

#include <string>

#include "screens/members/members_window.h"
#include "screens/menu.h"

namespace brix {
namespace {

constexpr Step kPicture[] = {
    step::box(kMembersWindow),
    members_title(18, "Kalvorn Inc. member's programs"),
    step::line(12, 17, colours::kLightGrey, "Member "),
    step::hotkey(12, 24, colours::kYellow, "F"),
    step::line(12, 25, colours::kLightGrey, "iles"),
    step::hotkey(13, 17, colours::kYellow, "Q"),
    step::line(13, 18, colours::kLightGrey, "basic"),
};

// White prompt, a tone before its label and another before the read.
constexpr MenuWindow kWindow{kPicture, colours::kWhite, PromptTone::BeforeLabelAndRead};

// Qbasic has no screen: "q" opens nothing and, like any other line, goes on to the desktop.
constexpr Command kCommands[] = {{'f', MemberFilesScreen::run}};

}  // namespace

// Member Files opens its own desktop, and the window still has its last step to do when
// that returns: so it is nested, and only the window's own desktop runs in its place.
Next MemberProgramsWindow::run(Navigator& nav) {
    const std::string line = draw_and_read_command(nav.console(), kWindow);
    nav.dispatch_nested(line, kCommands);
    return run_in_place(open_desktop);
}

Next MemberFilesScreen::run(Navigator&) {
    return run_in_place(open_desktop);
}

}  // namespace brix
