#pragma once

#include "console/console.h"
#include "session/navigation.h"

namespace brix {

// The two desktops that "the desktop" means, by the session's kind.
Navigator::Desktops brix_desktops();

// The top level: runs the login again and again, until the system ends through
// terminate (the front end's end() has then been called).
void run_top_level(Navigator& nav);
void run_system(Console& console);

}  // namespace brix
