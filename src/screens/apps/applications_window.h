#pragma once

#include "navigation/navigation.h"

namespace brix {

// The window of the pretend applications, Draw, Type and Clock, over the desktop. Draw's
// command letter is its yellow "a", not its first letter.
struct ApplicationsWindow {
    static Next run(Navigator& nav);
};

}  // namespace brix
