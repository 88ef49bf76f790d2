#pragma once

#include "navigation/navigation.h"

namespace brix {

// Asks for a file name, answers "FILE SAVED!" whatever it is, stores nothing, pauses two
// seconds (a key cuts it short) and opens the desktop.
struct SaveAsDialog {
    static Next run(Navigator& nav);
};

}  // namespace brix
