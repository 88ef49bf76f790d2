#include "screens/apps/type_screen.h"

#include "screens/apps/app_frame.h"
#include "screens/apps/save_as_dialog.h"
#include "screens/menu.h"

namespace brix {
namespace {

constexpr int kDocumentRow = 6;
constexpr int kDocumentCol = 3;

// Yes is chosen by its yellow "e", not by its "Y".
constexpr Step kSaveBox[] = {
    step::box({.top = 10,
               .left = 3,
               .width = 40,
               .body_rows = 3,
               .title = colours::kGreen,
               .body = colours::kLightGrey,
               .shadow = colours::kLightGrey}),
    step::line(10, 10, colours::kYellow, "SAVE?"),
    step::line(11, 5, colours::kYellow, "Save changes?"),
    step::line(12, 5, colours::kLightGrey, "Y"),
    step::hotkey(12, 6, colours::kYellow, "e"),
    step::line(12, 7, colours::kLightGrey, "s"),
    step::line(12, 12, colours::kLightGrey, "o"),
    step::hotkey(12, 11, colours::kYellow, "N"),
    step::hotkey(12, 16, colours::kYellow, "Q"),
    step::line(12, 17, colours::kLightGrey, "uit"),
};

constexpr Command kCommands[] = {
    {'e', SaveAsDialog::run},
    {'n', open_desktop},
    {'q', open_desktop},
};

}  // namespace

Next TypeScreen::run(Navigator& nav) {
    Console& console = nav.console();
    draw_app_frame(console, frames::kType);
    // The document is typed in yellow without a tone, and dropped unread.
    console.locate(kDocumentRow, kDocumentCol);
    console.set_colour(colours::kYellow);
    console.read_line("");
    // The prompt keeps the grey of Quit's last letters.
    return run_menu(nav, {kSaveBox, kCurrentColour}, kCommands);
}

}  // namespace brix
