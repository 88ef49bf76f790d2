#pragma once

#include <string_view>

#include "navigation/navigation.h"

namespace brix {

// The help pages and the About box: fixed texts over the Help menu, and "b" to go back.
struct HelpScreen {
    static Next run(Navigator& nav);
};

// The one window of the Help menu that asks without a tone.
struct UsingHelpScreen {
    static Next run(Navigator& nav);
};

// The system's self-description, ending with the installation's notice line.
struct AboutBox {
    static Next run(Navigator& nav);
    // The box with any notice of up to 34 characters, the room its line has.
    static Next show(Navigator& nav, std::string_view notice);
};

}  // namespace brix
