#pragma once

#include <span>
#include <string_view>

#include "console/drawing.h"
#include "session/navigation.h"

namespace brix {

// A step of a pretend dialog: a drawing step, or a question read at a cell whose answer
// is thrown away unread.
struct DialogStep {
    // Implicit, so that a dialog's table lists its drawing steps as they are.
    constexpr DialogStep(const Step& drawing) : step(drawing) {}

    Step step;
    bool asks = false;

    // The prompt text, then "? " and the typed line, echoed in the colour.
    static constexpr DialogStep ask(int row, int col, int colour, std::string_view prompt) {
        DialogStep question(step::text(row, col, colour, prompt));
        question.asks = true;
        return question;
    }
};

// Runs the steps in order, then opens the desktop in the dialog's place: whatever was
// typed, the answer is the same, and the dialog has nothing left to do.
Next run_dialog(Navigator& nav, std::span<const DialogStep> steps);

}  // namespace brix
