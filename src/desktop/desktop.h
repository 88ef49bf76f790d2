#pragma once

#include "navigation/navigation.h"

namespace brix {

// The hub: the desktop picture in mode 12, one command, the screen it names.
struct MemberDesktop {
    static Next run(Navigator& nav);
};

// The same picture without the Data Base and Top secret icons and their commands.
struct GuestDesktop {
    static Next run(Navigator& nav);
};

}  // namespace brix
