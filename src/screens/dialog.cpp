/*
 * Draws a dialog's steps, then hands control to the desktop.
 */
#include "screens/dialog.h"

namespace brix {

Next run_dialog(Navigator& nav, std::span<const Step> steps) {
    draw(nav.console(), steps);
    return run_in_place(open_desktop);
}

}  // namespace brix
