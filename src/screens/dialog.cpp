#include "screens/dialog.h"

namespace brix {

Next run_dialog(Navigator& nav, std::span<const DialogStep> steps) {
    Console& console = nav.console();
    for (const DialogStep& s : steps) {
        if (!s.asks) {
            draw(console, std::span(&s.step, 1));
            continue;
        }
        console.locate(s.step.row, s.step.col);
        if (s.step.colour != Step::kCurrent) console.set_colour(static_cast<Colour>(s.step.colour));
        console.read_line(s.step.text);
    }
    return run_in_place(open_desktop);
}

}  // namespace brix
