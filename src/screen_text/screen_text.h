#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/cell.h"
#include "console/frontend.h"

namespace brix {

// The grid as text, for a screen reader: what the page mirrors beside its canvas, what it
// announces after a key, the words of the prompt and the name of the screen.
// - A row is its characters as Unicode, blocks, shades and colour-0 cells as blanks (the
//   screen shows them as nothing but colour, and colour 0 hides a typed password), its
//   trailing blanks left out.
// - The echo of a line is not news: its row from the prompt's "? " on while it is read,
//   and the cells that still show it after. What is drawn over it (a dialog's answer) is.
//   Nor is a row whose only change is in its digits: the Clock's time, the arrival stamp.
class ScreenText {
public:
    struct Update {
        bool resized = false;           // another mode: every row is new
        std::vector<int> changed_rows;  // 1-based, top to bottom
        // The rows to announce, at most a screenful, each trimmed of blanks.
        std::vector<std::string> news;
        // The screen's name, when the line now being read follows a new picture.
        std::optional<std::string> name;
    };

    // The grid as presented, `line` the line being read; news only when `announce`.
    const Update& update(const Grid& grid, const std::optional<LineRead>& line, bool announce);

    int rows() const { return static_cast<int>(m_rows.size()); }
    const std::string& row(int row) const { return m_rows[static_cast<std::size_t>(row - 1)]; }
    // The prompt's words as the screen shows them left of its "? ", without a closing
    // colon; empty when no line is read or none stand there.
    const std::string& prompt() const { return m_prompt; }

private:
    // The row without the echo of the line being read or last read; `from_prompt`: without
    // anything from the last line's "? " on.
    std::string masked_row(const Grid& grid, int row, bool from_prompt = false) const;
    std::optional<std::string> screen_name(const Grid& grid) const;

    Grid m_last;
    std::vector<std::string> m_rows;
    Update m_update;
    std::optional<LineRead> m_line;
    // The picture when the last line began to be read, and that line: a new screen is told
    // by what differs from it.
    std::optional<Grid> m_at_last_line;
    // The row of the line being read or last read, from its "? " on, as it last stood.
    struct EchoCells {
        int row = 0;
        int first_col = 1;
        std::vector<Cell> cells;
    };
    EchoCells m_echo;
    std::string m_prompt;
    std::optional<std::string> m_name;
};

// A row of the grid as text, columns `first` to `last`, trailing blanks left out.
std::string row_text(const Grid& grid, int row, int first, int last);

}  // namespace brix
