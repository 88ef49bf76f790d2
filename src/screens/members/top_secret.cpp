#include "screens/members/top_secret.h"

#include <array>
#include <string>
#include <string_view>

#include "screens/members/member_programs.h"
#include "screens/members/members_window.h"

namespace brix {
namespace {

// The hotkeys are the yellow letters: "P", "U" and "M", not the entries' first letters.
constexpr Step kMenuPicture[] = {
    step::box(kMembersWindow),
    members_title(23, "Top Secret"),
    step::line(12, 16, colours::kLightGrey, "Top Secret "),
    step::hotkey(12, 27, colours::kYellow, "P"),
    step::line(12, 28, colours::kLightGrey, "ojects"),
    step::line(13, 16, colours::kLightGrey, "All "),
    step::hotkey(13, 20, colours::kYellow, "U"),
    step::line(13, 21, colours::kLightGrey, "ser names"),
    step::hotkey(14, 16, colours::kYellow, "M"),
    step::line(14, 17, colours::kLightGrey, "ember Programs"),
};

constexpr Command kMenuCommands[] = {
    {'p', ProjectsScreen::run},
    {'u', UserNamesScreen::run},
    {'m', MemberProgramsWindow::run},
};

// The menu's own prompt, inside the window: the label, the tone, then the line read at
// row 16, column 26, echoed in yellow.
std::string selection_prompt(Console& console) {
    constexpr Step kLabel[] = {
        step::line(16, 16, colours::kYellow, "Selection:"),
        step::tone(tones::kPrompt),
    };
    draw(console, kLabel);
    console.locate(16, 26);
    return console.read_command();
}

// No letter is highlighted; any key goes on.
constexpr Step kProjects[] = {
    step::box(kMembersWindow),
    members_title(23, "Top Secret Projects"),
    step::line(12, 16, colours::kLightGrey, "Copper Fin"),
    step::tone(tones::kPrompt),
    step::pause(0),
};

// The pages are texts of their own, not the account table: no page can show a password.
struct UserPage {
    std::string_view name;
    std::string_view rank;
    std::string_view password;
};

constexpr UserPage kUserPages[] = {
    {"Vald", "Rank: Leader", "Password: ****** (heh, heh)"},
    {"Guest", "Rank: Not required", "Password: Not required"},
    {"Demo User (Demo version only)", "Rank: Beta tester", "Password: ******"},
};

// Each page is a whole new window over the one before, shown until a key is pressed;
// the key stays in the queue.
constexpr std::array<Step, 8> user_page(const UserPage& page) {
    return {{
        step::box(kMembersWindow),
        members_title(23, "All User Names"),
        step::line(12, 16, colours::kYellow, page.name),
        step::line(13, 16, colours::kYellow, page.rank),
        step::line(14, 16, colours::kYellow, page.password),
        step::tone(tones::kPrompt),
        step::line(16, 30, colours::kYellow, "-->"),
        step::pause(0),
    }};
}

}  // namespace

Next TopSecretMenu::run(Navigator& nav) {
    draw(nav.console(), kMenuPicture);
    const std::string line = selection_prompt(nav.console());
    return nav.dispatch(line, kMenuCommands);
}

// The way back is a fresh menu, the screen's last act: it runs in the screen's place.
Next ProjectsScreen::run(Navigator& nav) {
    draw(nav.console(), kProjects);
    return run_in_place(TopSecretMenu::run);
}

Next UserNamesScreen::run(Navigator& nav) {
    for (const UserPage& page : kUserPages) draw(nav.console(), user_page(page));
    return run_in_place(TopSecretMenu::run);
}

}  // namespace brix
