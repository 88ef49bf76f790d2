#include "screens/options/quick_load_dialog.h"

#include "screens/dialog.h"
#include "screens/files/file_dialog_box.h"

namespace brix {
namespace {

// The one dialog of the file window that sounds nothing at all.
constexpr Step kSteps[] = {
    step::box(FileDialogBox::with_field_rows(1)),
    FileDialogBox::title(18, "Quick Load"),
    step::ask(6, 7, colours::kYellow, "Load what"),
    step::line(6, 18, colours::kYellow, "FILE NOT FOUND!"),
    step::pause(2),
};

}  // namespace

Next QuickLoadDialog::run(Navigator& nav) {
    return run_dialog(nav, kSteps);
}

}  // namespace brix
