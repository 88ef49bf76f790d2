#pragma once

#include <string_view>

#include "console/drawing.h"

namespace brix {

// The window of the file operations, Quick Load and Save as: green title row, dark grey
// body, and from row 6 on one or two rows with a black input field in their middle.
struct FileDialogBox {
    static constexpr WindowBox with_field_rows(int count) {
        return {
            .top = 4,
            .left = 5,
            .width = 50,
            .body_rows = count + 2,
            .title = colours::kGreen,
            .body = colours::kDarkGrey,
            .shadow = colours::kDarkGrey,
            .fields = FieldRows{
                .first = 6, .count = count, .left_blocks = 10, .blanks = 28, .right_blocks = 12}};
    }

    // The title text, yellow on the title row; each dialog gives its own column.
    static constexpr Step title(int col, std::string_view text) {
        return step::line(4, col, colours::kYellow, text);
    }
};

}  // namespace brix
