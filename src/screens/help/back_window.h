#pragma once

#include "screens/menu.h"

namespace brix {

// The frame of the windows of fixed text: a green title row over a dark grey body and
// shadow. Some leave out the shade of one body row.
constexpr WindowBox text_window(int top, int left, int width, int body_rows,
                                std::optional<int> unshaded_row = std::nullopt) {
    return {.top = top,
            .left = left,
            .width = width,
            .body_rows = body_rows,
            .title = colours::kGreen,
            .body = colours::kDarkGrey,
            .shadow = colours::kDarkGrey,
            .unshaded_row = unshaded_row};
}

// A window of fixed text whose one command, "b", goes back to the desktop; any other
// line ends it. The help texts, the About box and the Main window's information windows
// differ only in what they draw and how their prompt sounds.
Next run_back_window(Navigator& nav, const MenuWindow& window);

}  // namespace brix
