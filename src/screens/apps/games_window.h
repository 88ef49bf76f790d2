#pragma once

#include "navigation/navigation.h"

namespace brix {

// The window of games: one, Solitare, opened with the yellow "o" of its label.
struct GamesWindow {
    static Next run(Navigator& nav);
};

}  // namespace brix
