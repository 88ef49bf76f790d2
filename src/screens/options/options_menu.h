#pragma once

#include "navigation/navigation.h"

namespace brix {

// The drop-down under the Options heading: Reload, Change.., Quickload and Config. The
// command letters are the yellow ones, not always the first.
struct OptionsMenu {
    static Next run(Navigator& nav);
};

}  // namespace brix
