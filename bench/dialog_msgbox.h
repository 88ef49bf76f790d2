#pragma once

#include <array>
#include <string_view>

#include "e2e/pty_session.h"

// dialog's message box, the peer that brix's pictures and memory are measured beside: as
// small as it is drawn for one line of text.
namespace brix::bench {

inline constexpr std::array<std::string_view, 4> kMsgboxArguments{"--msgbox", "Kalvorn Inc. Brix",
                                                                  "6", "30"};

// Its box is complete once the OK button is on the screen and the cursor sits on it.
inline bool msgbox_complete(const e2e::PtySession& s) {
    return s.screen_contains("Kalvorn Inc. Brix") && s.screen_contains("OK") &&
           s.screen_contains("┘");
}

}  // namespace brix::bench
