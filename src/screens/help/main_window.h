#pragma once

#include "navigation/navigation.h"

namespace brix {

// The system's information group: the Files, Setup and Display icons. Files opens on its
// yellow "l", not on its first letter.
struct MainWindow {
    static Next run(Navigator& nav);
};

// Windows of fixed information with "b" to go back. The values are constants: nothing
// the configuration windows choose shows here.
struct FilesWindow {
    static Next run(Navigator& nav);
};

struct SetupWindow {
    static Next run(Navigator& nav);
};

struct DisplayWindow {
    static Next run(Navigator& nav);
};

}  // namespace brix
