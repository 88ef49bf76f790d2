#include "screens/options/change_dialog.h"

#include "screens/dialog.h"

namespace brix {
namespace {

// A wider window than the file dialogs', with two longer fields and a status row.
constexpr WindowBox kChangeBox{
    .top = 4,
    .left = 5,
    .width = 54,
    .body_rows = 6,
    .title = colours::kGreen,
    .body = colours::kDarkGrey,
    .shadow = colours::kDarkGrey,
    .fields =
        FieldRows{.first = 6, .count = 2, .left_blocks = 10, .blanks = 31, .right_blocks = 13}};

// "New Name" is asked for over its own label, "New Name?".
constexpr Step kSteps[] = {
    step::box(kChangeBox),
    step::line(4, 24, colours::kYellow, "Change"),
    step::line(7, 7, colours::kYellow, "New Name?"),
    step::line(9, 7, colours::kYellow, "STATUS:"),
    step::tone(tones::kPrompt),
    step::ask(6, 7, colours::kYellow, "Origanal Directory name"),
    step::tone(tones::kPrompt),
    step::ask(7, 7, colours::kYellow, "New Name"),
    step::tone(tones::kPrompt),
    step::line(9, 18, colours::kYellow, "Directory changed!"),
    step::pause(2),
};

}  // namespace

Next ChangeDialog::run(Navigator& nav) {
    return run_dialog(nav, kSteps);
}

}  // namespace brix
