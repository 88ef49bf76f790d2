#pragma once

#include "navigation/navigation.h"

namespace brix {

// A pretend editor: one document line, then "Save changes?" at once; Yes opens Save as,
// No and Quit go back to the desktop.
struct TypeScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
