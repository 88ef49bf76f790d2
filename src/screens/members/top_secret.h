#pragma once

#include "navigation/navigation.h"

namespace brix {

// The members' private menu: the project list, the user pages and the members' programs.
// Its prompt stands inside the window, not at the command cell of row 2.
struct TopSecretMenu {
    static Next run(Navigator& nav);
};

// The secret projects, shown until a key is pressed; then a fresh Top Secret menu.
struct ProjectsScreen {
    static Next run(Navigator& nav);
};

// Three pages about the accounts, each until a key is pressed; then a fresh Top Secret menu.
struct UserNamesScreen {
    static Next run(Navigator& nav);
};

}  // namespace brix
