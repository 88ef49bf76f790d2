#include "screens/files/file_menu.h"

#include "screens/files/exit_confirm.h"
#include "screens/files/file_dialogs.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Exit's command letter is its second, the yellow "x".
constexpr Step kPicture[] = {
    step::box(
        {.top = 3, .left = 3, .width = 9, .body_rows = 4, .title = 8, .body = 8, .shadow = 8}),
    step::line(3, 6, 7, "ind"),
    step::line(3, 5, 14, "F"),
    step::line(4, 6, 7, "ename"),
    step::line(4, 5, 14, "R"),
    step::line(5, 6, 7, "ew"),
    step::line(5, 5, 14, "N"),
    step::line(6, 6, 7, "elete"),
    step::line(6, 5, 14, "D"),
    step::line(7, 5, 7, "E"),
    step::line(7, 6, 14, "x"),
    step::line(7, 7, 7, "it"),
};

constexpr Command kCommands[] = {
    {'x', ExitConfirmBox::run}, {'f', FindDialog::run},   {'r', RenameDialog::run},
    {'n', NewDialog::run},      {'d', DeleteDialog::run},
};

}  // namespace

Next FileMenu::run(Navigator& nav) {
    return run_menu(nav, {kPicture, 15}, kCommands);
}

}  // namespace brix
