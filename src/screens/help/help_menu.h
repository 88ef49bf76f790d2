#pragma once

#include "navigation/navigation.h"

namespace brix {

// The drop-down under the Help heading: Help, Using Help and About. Its first entry
// stands on its top row, and the command letters are the yellow ones, not always the
// first.
struct HelpMenu {
    static Next run(Navigator& nav);
};

}  // namespace brix
