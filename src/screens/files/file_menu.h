#pragma once

#include "navigation/navigation.h"

namespace brix {

// The drop-down under the File heading: Find, Rename, New, Delete and Exit. It draws at
// the same cells over whichever screen opens it.
struct FileMenu {
    static Next run(Navigator& nav);
};

}  // namespace brix
