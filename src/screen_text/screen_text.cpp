#include "screen_text/screen_text.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "console/cp437.h"

namespace brix {
namespace {

// The glyphs that draw only colour: the shades (176 to 178) and the blocks (219 to 223).
bool draws_colour_only(std::uint8_t glyph) {
    return (glyph >= 176 && glyph <= 178) || (glyph >= 219 && glyph <= 223);
}

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text with every run of blanks one blank, and none at either end: how it is read out.
std::string spoken(std::string_view text, bool drop_digits = false) {
    std::string out;
    bool blank = false;
    for (const char c : trimmed(text)) {
        if (drop_digits && c >= '0' && c <= '9') continue;
        if (c == ' ') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

// Words that stand apart on a row are parted by two blanks or more, as a window's
// background of blocks parts a label from the next.
std::string_view first_group(std::string_view text) {
    text = trimmed(text);
    return text.substr(0, std::min(text.size(), text.find("  ")));
}
std::string_view last_group(std::string_view text) {
    text = trimmed(text);
    const std::size_t gap = text.rfind("  ");
    return gap == std::string_view::npos ? text : trimmed(text.substr(gap));
}

std::string cells_text(std::span<const Cell> cells) {
    std::string text;
    std::size_t kept = 0;  // up to the last character that is not a blank
    for (const Cell& cell : cells) {
        if (cell.colour == colours::kBlack || draws_colour_only(cell.glyph)) {
            text += ' ';
            continue;
        }
        const char32_t character = cp437_to_unicode(cell.glyph);
        append_utf8(text, character);
        if (character != U' ') kept = text.size();
    }
    text.resize(kept);
    return text;
}

}  // namespace

std::string row_text(const Grid& grid, int row, int first, int last) {
    if (last < first) return {};
    return cells_text({&grid.at(row, first), static_cast<std::size_t>(last - first + 1)});
}

std::string ScreenText::masked_row(const Grid& grid, int row, bool from_prompt) const {
    const std::span<const Cell> cells{&grid.at(row, 1), static_cast<std::size_t>(grid.cols())};
    if (row != m_echo.row || m_echo.first_col > grid.cols()) return cells_text(cells);
    const auto first = static_cast<std::size_t>(m_echo.first_col - 1);
    // While the line is read, all from its "? " on, where that still stands; once it has
    // been read, the cells that still hold what it showed, so that an answer drawn over
    // it is told.
    if (m_line || from_prompt) {
        return cells[first].glyph == '?' ? cells_text(cells.first(first)) : cells_text(cells);
    }
    std::vector<Cell> left(cells.begin(), cells.end());
    for (std::size_t at = first; at < left.size() && at - first < m_echo.cells.size(); ++at) {
        if (left[at] == m_echo.cells[at - first]) left[at] = Cell{};
    }
    return cells_text(left);
}

std::optional<std::string> ScreenText::screen_name(const Grid& grid) const {
    const bool same_screen = m_at_last_line && m_at_last_line->mode() == grid.mode();
    for (int row = 1; row <= grid.rows(); ++row) {
        if (same_screen && grid.same_row(*m_at_last_line, row)) continue;
        // A screen's name never stands where lines are typed.
        const std::string text = masked_row(grid, row, true);
        if (same_screen && text == masked_row(*m_at_last_line, row, true)) continue;
        const std::string name = spoken(first_group(text));
        if (!name.empty()) return name;
    }
    return std::nullopt;
}

const ScreenText::Update& ScreenText::update(const Grid& grid, const std::optional<LineRead>& line,
                                             bool announce) {
    m_update = {};
    const bool resized =
        static_cast<int>(m_rows.size()) != grid.rows() || m_last.mode() != grid.mode();
    m_update.resized = resized;
    if (resized) {
        m_rows.assign(static_cast<std::size_t>(grid.rows()), std::string());
        m_echo = {};
    }
    const bool new_line = line && line != m_line;
    m_line = line;
    if (line && grid.contains(line->echo_start.row, line->echo_start.col - 2)) {
        const Position prompt{line->echo_start.row, line->echo_start.col - 2};
        const Cell* first = &grid.at(prompt.row, prompt.col);
        m_echo = {prompt.row, prompt.col, {first, first + (grid.cols() - prompt.col + 1)}};
    }

    for (int row = 1; row <= grid.rows(); ++row) {
        if (!resized && grid.same_row(m_last, row)) continue;
        std::string text = row_text(grid, row, 1, grid.cols());
        if (resized || text != m_rows[static_cast<std::size_t>(row - 1)]) {
            m_rows[static_cast<std::size_t>(row - 1)] = std::move(text);
            m_update.changed_rows.push_back(row);
        }
        if (!announce) continue;
        const std::string before = resized ? std::string() : masked_row(m_last, row);
        const std::string now = masked_row(grid, row);
        if (now == before || spoken(now, true) == spoken(before, true)) continue;
        if (std::string news = spoken(now); !news.empty()) m_update.news.push_back(std::move(news));
    }

    if (resized || !m_update.changed_rows.empty() || new_line) {
        std::optional<std::string> name = screen_name(grid);
        if (name && name != m_name) m_update.name = m_name = name;
    }
    if (new_line) m_at_last_line = grid;

    m_prompt.clear();
    if (line && line->echo_start.row >= 1 && line->echo_start.row <= grid.rows()) {
        // Left of the prompt's "? ", which the echo follows.
        const int last = std::min(grid.cols(), line->echo_start.col - 3);
        const std::string text = row_text(grid, line->echo_start.row, 1, last);
        std::string_view words = last_group(text);
        if (words.ends_with(':')) words.remove_suffix(1);
        m_prompt = trimmed(words);
    }
    m_last = grid;
    return m_update;
}

}  // namespace brix
