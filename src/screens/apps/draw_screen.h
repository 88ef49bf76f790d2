#pragma once

#include "navigation/navigation.h"

namespace brix {

// A pretend drawing program: an empty canvas with a tool strip, the File menu and the
// way back.
struct DrawScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
