#pragma once

#include "navigation/navigation.h"

namespace brix {

// "Are you sure you want to exit?": every answer ends the system. "n" first opens the
// desktop and ends the system only when that desktop returns.
struct ExitConfirmBox {
    static Next run(Navigator& nav);
};

}  // namespace brix
