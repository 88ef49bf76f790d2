#pragma once

#include "navigation/navigation.h"

namespace brix {

// Member Files and Qbasic; whatever is typed, the window ends by opening the desktop.
struct MemberProgramsWindow {
    static Next run(Navigator& nav);
};

// Draws nothing and reads nothing: it opens the desktop.
struct MemberFilesScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
