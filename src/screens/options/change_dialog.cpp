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
    .title = 2,
    .body = 8,
    .shadow = 8,
    .fields =
        FieldRows{.first = 6, .count = 2, .left_blocks = 10, .blanks = 31, .right_blocks = 13}};

// "New Name" is asked for over its own label, "New Name?".
constexpr Step kSteps[] = {
    step::box(kChangeBox),
    step::line(4, 24, 14, "Change"),
    step::line(7, 7, 14, "New Name?"),
    step::line(9, 7, 14, "STATUS:"),
    step::tone(300),
    step::ask(6, 7, 14, "Origanal Directory name"),
    step::tone(300),
    step::ask(7, 7, 14, "New Name"),
    step::tone(300),
    step::line(9, 18, 14, "Directory changed!"),
    step::pause(2),
};

}  // namespace

Next ChangeDialog::run(Navigator& nav) {
    return run_dialog(nav, kSteps);
}

}  // namespace brix
