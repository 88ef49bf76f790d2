#pragma once

#include "console/console.h"
#include "navigation/navigation.h"
#include "password_check/password_check.h"

namespace brix {

// The two desktops that "the desktop" means, by the session's kind.
Navigator::Desktops brix_desktop();

// The top level: runs the login again and again, until the system ends through
// terminate (the front end's end() has then been called). The navigator's login needs
// its password check.
void run_top_level(Navigator& nav);
// The whole system on a console, with the platform's verifier of the stored hashes.
void run_system(Console& console, const PasswordCheck& check);

}  // namespace brix
