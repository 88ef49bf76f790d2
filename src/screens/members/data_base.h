#pragma once

#include "navigation/navigation.h"

namespace brix {

// The member database: a name typed into the search window brings up a record card,
// "Wrong Company!" or "No matches found!". Only a record card leads out of it.
struct DataBaseScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
