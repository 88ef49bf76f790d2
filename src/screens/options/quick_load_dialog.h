#pragma once

#include "navigation/navigation.h"

namespace brix {

// The pretend quick load: a name asked for without a tone, "FILE NOT FOUND!" whatever it
// was, then the desktop.
struct QuickLoadDialog {
    static Next run(Navigator& nav);
};

}  // namespace brix
