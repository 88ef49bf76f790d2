/*
 * Turns the grid into terminal bytes by way of a kept picture and the screen writer. A show
 * renders the named rows into that picture and marks them, while a redraw reuses the picture and
 * cursor of the last show. Both end in one drawing step, which picks the picture or the size
 * notice. Row marks pile up until the writer has drawn them.
 */
#include "terminal_picture/picture_output.h"

#include <algorithm>

#include "terminal_picture/plain_picture.h"

namespace brix {
namespace {

constexpr std::string_view kSizeNotice = "Please make the terminal at least 80x30.";

}  // namespace

PictureOutput::PictureOutput(const Capabilities& capabilities, ColourDepth depth, Charset charset,
                             int rows, int cols)
    : m_depth(depth),
      m_charset(charset),
      m_rows(rows),
      m_cols(cols),
      m_writer(capabilities, depth, charset) {
    m_writer.resize(rows, cols);
}

OutputBytes PictureOutput::show(const Grid& grid, const GridChanges& changes,
                                std::optional<Position> cursor) {
    // Only the rows that changed are rendered and compared: a clock changes one a second.
    render_changes(grid, changes, m_wanted, m_changed_rows, m_charset);
    m_has_picture = true;
    const int per_cell = columns_per_cell(grid.mode());
    m_cursor = std::nullopt;
    if (cursor) {
        const int col = std::clamp(cursor->col, 1, grid.cols());
        // In the 40-column mode grid column 5 becomes terminal column (5 - 1) * 2 + 1 = 9, the
        // left half of its cell.
        m_cursor = Position{std::clamp(cursor->row, 1, grid.rows()), (col - 1) * per_cell + 1};
    }
    return draw();
}

OutputBytes PictureOutput::redraw(int rows, int cols) {
    m_rows = rows;
    m_cols = cols;
    m_writer.resize(rows, cols);
    m_notice_shown = false;
    if (!m_has_picture) return {};
    return draw();
}

OutputBytes PictureOutput::draw() {
    if (m_rows < m_wanted.rows() || m_cols < m_wanted.cols()) {
        // Until a redraw, further calls give no bytes; the row marks stay set, as the writer has
        // not drawn those rows.
        const bool first = !m_notice_shown;
        m_notice_shown = true;
        return {first ? std::string_view(m_writer.notice(kSizeNotice)) : std::string_view(), false};
    }
    m_notice_shown = false;
    const std::string_view bytes = m_writer.draw(m_wanted, m_cursor, m_changed_rows);
    m_changed_rows.assign(m_changed_rows.size(), false);
    return {bytes, true};
}

std::string PictureOutput::final_picture(int cols) const {
    if (cols != 0 && cols < m_wanted.cols()) return {};
    return plain_picture(m_wanted, m_depth, m_charset);
}

}  // namespace brix
