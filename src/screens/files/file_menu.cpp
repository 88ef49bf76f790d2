/*
 * Draws a drop-down of five entries in fixed cells and passes the one letter typed at its prompt
 * to a table of screens. The picture and the table are joined only by their letters, so an entry
 * whose yellow letter changes needs the same change in its table row.
 */
#include "screens/files/file_menu.h"

#include "screens/files/exit_confirm.h"
#include "screens/files/file_dialogs.h"
#include "screens/menu.h"

namespace brix {
namespace {

// Exit's command letter is its second, the yellow "x".
constexpr Step kPicture[] = {
    step::box({.top = 3,
               .left = 3,
               .width = 9,
               .body_rows = 4,
               .title = colours::kDarkGrey,
               .body = colours::kDarkGrey,
               .shadow = colours::kDarkGrey}),
    step::line(3, 6, colours::kLightGrey, "ind"),
    step::hotkey(3, 5, colours::kYellow, "F"),
    step::line(4, 6, colours::kLightGrey, "ename"),
    step::hotkey(4, 5, colours::kYellow, "R"),
    step::line(5, 6, colours::kLightGrey, "ew"),
    step::hotkey(5, 5, colours::kYellow, "N"),
    step::line(6, 6, colours::kLightGrey, "elete"),
    step::hotkey(6, 5, colours::kYellow, "D"),
    step::line(7, 5, colours::kLightGrey, "E"),
    step::hotkey(7, 6, colours::kYellow, "x"),
    step::line(7, 7, colours::kLightGrey, "it"),
};

// The letters all differ, so the order of the rows carries no meaning. "e" is in no row: typing
// Exit's first letter opens nothing and just ends the menu.
constexpr Command kCommands[] = {
    {'x', ExitConfirmBox::run}, {'f', FindDialog::run},   {'r', RenameDialog::run},
    {'n', NewDialog::run},      {'d', DeleteDialog::run},
};

}  // namespace

Next FileMenu::run(Navigator& nav) {
    return run_menu(nav, {kPicture, colours::kWhite}, kCommands);
}

}  // namespace brix
