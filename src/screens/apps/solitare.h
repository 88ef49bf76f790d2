#pragma once

#include "navigation/navigation.h"

namespace brix {

// A pretend card game: an empty table whose File label's white "l" drops down Deal and
// Exit. No card moves and nothing is scored.
struct SolitareScreen {
    static Next run(Navigator& nav);
};

// The same table with four cards dealt face down, always the same four in the same places.
struct SolitareDealtScreen {
    static Next run(Navigator& nav);
};

// The drop-down under the tables' File label: Deal deals, Exit goes back to the desktop.
struct DealExitMenu {
    static Next run(Navigator& nav);
};

}  // namespace brix
