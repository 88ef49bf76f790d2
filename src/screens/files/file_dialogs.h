#pragma once

#include "navigation/navigation.h"

namespace brix {

// The pretend file operations: each asks for a name or two, answers with a fixed text
// whatever was typed, pauses two seconds (a key cuts it short) and opens the desktop.
struct FindDialog {
    static Next run(Navigator& nav);
};

struct RenameDialog {
    static Next run(Navigator& nav);
};

struct NewDialog {
    static Next run(Navigator& nav);
};

struct DeleteDialog {
    static Next run(Navigator& nav);
};

}  // namespace brix
