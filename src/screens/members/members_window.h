#pragma once

#include <string_view>

#include "console/drawing.h"

namespace brix {

// The window that every screen of the members' area draws in the same cells: a green
// title row on row 9, dark grey body rows 10 to 17, the shadow on row 18. Each screen
// draws it whole over the one before, so nothing of an earlier window stays.
inline constexpr WindowBox kMembersWindow{.top = 9,
                                          .left = 15,
                                          .width = 36,
                                          .body_rows = 8,
                                          .title = colours::kGreen,
                                          .body = colours::kDarkGrey,
                                          .shadow = colours::kDarkGrey};

// The window's title: yellow on the title row, from a column of its own.
constexpr Step members_title(int col, std::string_view text) {
    return step::line(kMembersWindow.top, col, colours::kYellow, text);
}

}  // namespace brix
