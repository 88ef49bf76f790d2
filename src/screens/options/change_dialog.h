#pragma once

#include "navigation/navigation.h"

namespace brix {

// The pretend change of directory: two names asked for, "Directory changed!" whatever
// they were, then the desktop.
struct ChangeDialog {
    static Next run(Navigator& nav);
};

}  // namespace brix
