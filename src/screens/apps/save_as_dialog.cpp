#include "screens/apps/save_as_dialog.h"

#include "screens/dialog.h"
#include "screens/files/file_dialog_box.h"

namespace brix {
namespace {

// The answer starts two columns into the typed name, which shows on either side of it.
constexpr Step kSteps[] = {
    step::box(FileDialogBox::with_field_rows(1)),
    FileDialogBox::title(24, "Save as..."),
    step::tone(tones::kPrompt),
    step::ask(6, 7, colours::kYellow, "Save as"),
    step::tone(tones::kPrompt),
    step::line(6, 18, colours::kYellow, "FILE SAVED!"),
    step::pause(2),
};

}  // namespace

Next SaveAsDialog::run(Navigator& nav) {
    return run_dialog(nav, kSteps);
}

}  // namespace brix
