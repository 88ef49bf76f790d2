#pragma once

#include "navigation/navigation.h"

namespace brix {

// The login box: name, rank and password; greets and opens a desktop, or rejects the
// user and ends the system.
struct LoginScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
