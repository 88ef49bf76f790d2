#pragma once

#include <span>

#include "console/drawing.h"
#include "navigation/navigation.h"

namespace brix {

// Runs a pretend dialog's steps in order, its questions among them, then opens the
// desktop in the dialog's place: whatever was typed, the answer is the same, and the
// dialog has nothing left to do.
Next run_dialog(Navigator& nav, std::span<const Step> steps);

}  // namespace brix
