#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {

// The glyph and the colour digit of every cell of an 80x30 screen, to compare whole
// pictures.
struct Picture {
    std::vector<std::vector<std::string>> glyphs;
    std::vector<std::string> colours;

    static Picture of(const PtySession& s) {
        Picture picture;
        for (int row = 1; row <= 30; ++row) {
            std::vector<std::string> cells;
            for (int col = 1; col <= 80; ++col) cells.push_back(s.text_at(row, col, 1));
            picture.glyphs.push_back(std::move(cells));
            picture.colours.push_back(colour_digits(s, row, 1, 80));
        }
        return picture;
    }

    static Picture member_desktop() {
        Picture picture;
        for (int row = 0; row < 30; ++row) {
            std::vector<std::string> cells;
            const std::string_view glyphs = testing::kMemberDesktopGlyphs[row];
            for (std::size_t at = 0; at < glyphs.size();) {
                std::size_t end = at + 1;
                while (end < glyphs.size() &&
                       (static_cast<unsigned char>(glyphs[end]) & 0xC0) == 0x80)
                    ++end;
                cells.emplace_back(glyphs.substr(at, end - at));
                at = end;
            }
            picture.glyphs.push_back(std::move(cells));
            picture.colours.emplace_back(testing::kMemberDesktopColours[row]);
        }
        return picture;
    }

    // A line's echo from a cell on, wrapping at the right edge: its text, then blanks over
    // the cells that a longer text had before.
    void echo(int row, int col, std::string_view text, std::size_t extent, char colour) {
        for (std::size_t i = 0; i < std::max(text.size(), extent); ++i) {
            const bool blank = i >= text.size() || text[i] == ' ';
            glyphs[row - 1][col - 1] = blank ? " " : std::string(1, text[i]);
            colours[row - 1][col - 1] = blank ? '.' : colour;
            if (++col > 80) {
                col = 1;
                ++row;
            }
        }
    }

    // Each row that differs from what the terminal shows, but for the rows left out.
    std::string differences(const PtySession& s, const std::vector<int>& left_out) const {
        const Picture shown = of(s);
        std::string faults;
        for (int row = 1; row <= 30; ++row) {
            if (std::find(left_out.begin(), left_out.end(), row) != left_out.end()) continue;
            if (shown.glyphs[row - 1] != glyphs[row - 1] ||
                shown.colours[row - 1] != colours[row - 1]) {
                std::string text;
                for (const std::string& g : shown.glyphs[row - 1]) text += g;
                faults += "row " + std::to_string(row) + ": " + text + " " +
                          shown.colours[row - 1] + "; ";
            }
        }
        return faults;
    }
};

// The member desktop with a line typed at its prompt, the arrival stamp left out.
inline std::string not_the_desktop_with(const PtySession& s, std::string_view typed,
                                        std::size_t extent = 0) {
    Picture expected = Picture::member_desktop();
    expected.echo(testing::kDesktopInputRow, testing::kDesktopInputCol, typed, extent, '2');
    return expected.differences(s, {testing::kArrivalStampRow});
}

}  // namespace brix::e2e
