#pragma once

#include "navigation/navigation.h"

namespace brix {

// The configuration windows. All five share one window at one place, so each covers the
// one before it exactly. The sound choice changes nothing; VGA graphics switches the
// display to the 40x25 mode, which holds until the next desktop.
struct ConfigMenu {
    static Next run(Navigator& nav);
};

struct SoundConfigMenu {
    static Next run(Navigator& nav);
};

// "OK!" for either sound choice, then the desktop.
struct SoundOkBox {
    static Next run(Navigator& nav);
};

struct VideoConfigMenu {
    static Next run(Navigator& nav);
};

// Switches to the 40x25 mode and draws the guest desktop's pieces there, then ends.
struct VgaLoadingScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
