#include "support/typing_frontend.h"

namespace brix::testing {

Input TypingFrontend::read_key(Micros deadline) {
    // A look at the keyboard without waiting finds only keys already pressed.
    if (deadline > now() && keys_left() == 0 &&
        (deadline == kNoDeadline || types_during(deadline - now()))) {
        type_when_asked();
    }
    return ScriptedFrontend::read_key(deadline);
}

}  // namespace brix::testing
