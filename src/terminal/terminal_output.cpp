#include "terminal/terminal_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>

#include "terminal/plain_picture.h"

namespace brix {
namespace {

constexpr std::string_view kSizeNotice = "Please make the terminal at least 80x30.";

}  // namespace

bool TerminalOutput::show(const Grid& grid, std::optional<Position> cursor) {
    render(grid, m_wanted);
    m_has_picture = true;
    const int per_cell = columns_per_cell(grid.mode());
    m_cursor = std::nullopt;
    if (cursor) {
        const int col = std::clamp(cursor->col, 1, grid.cols());
        m_cursor = Position{std::clamp(cursor->row, 1, grid.rows()), (col - 1) * per_cell + 1};
    }
    return draw();
}

void TerminalOutput::redraw() {
    m_full_redraw = true;
    clearok(curscr, TRUE);
    if (m_has_picture) draw();
}

void TerminalOutput::redraw_after_stop() {
    if (m_cursor_visibility == 0) m_cursor_visibility = 1;
    redraw();
}

bool TerminalOutput::too_small() const {
    return LINES < m_wanted.rows() || COLS < m_wanted.cols();
}

bool TerminalOutput::draw() {
    if (too_small()) {
        if (!m_notice_shown) show_size_notice();
        return false;
    }
    if (m_full_redraw || m_notice_shown || m_shown.rows() != m_wanted.rows() ||
        m_shown.cols() != m_wanted.cols()) {
        werase(stdscr);
        m_shown.resize(m_wanted.rows(), m_wanted.cols());
        m_full_redraw = false;
        m_notice_shown = false;
    }
    changed_runs(m_shown, m_wanted, m_runs);
    for (const ChangedRun& run : m_runs) {
        for (int col = run.first; col <= run.last; ++col) {
            const TerminalCell& cell = m_wanted.at(run.row, col);
            if (!cell.continuation) put_cell(run.row, col, cell);
            m_shown.at(run.row, col) = cell;
        }
    }
    place_cursor();
    wnoutrefresh(stdscr);
    doupdate();
    return true;
}

void TerminalOutput::show_size_notice() {
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, kSizeNotice.data(), static_cast<int>(kSizeNotice.size()));
    if (m_cursor_visibility == 1) m_cursor_visibility = curs_set(0) == ERR ? -1 : 0;
    wnoutrefresh(stdscr);
    doupdate();
    m_notice_shown = true;
}

void TerminalOutput::put_cell(int row, int col, const TerminalCell& cell) {
    const wchar_t text[] = {static_cast<wchar_t>(cell.ch), L'\0'};
    attr_t attributes = A_NORMAL;
    int pair = 0;
    if (m_depth != ColourDepth::Monochrome) pair = cell.colour + 1;
    if (foreground_of(cell.colour, m_depth).bold) attributes |= A_BOLD;
    cchar_t value;
    setcchar(&value, text, attributes, static_cast<short>(pair), nullptr);
    // The bottom-right cell cannot move the cursor on and answers ERR; it is drawn all the same.
    mvwadd_wch(stdscr, row - 1, col - 1, &value);
}

void TerminalOutput::place_cursor() {
    const int wanted = m_cursor ? 1 : 0;
    if (m_cursor_visibility != -1 && m_cursor_visibility != wanted) {
        curs_set(wanted);
        m_cursor_visibility = wanted;
    }
    if (m_cursor) wmove(stdscr, m_cursor->row - 1, m_cursor->col - 1);
}

std::string TerminalOutput::final_picture() const {
    int cols = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) cols = size.ws_col;
    if (cols != 0 && cols < m_wanted.cols()) return {};
    return plain_picture(m_wanted, m_depth);
}

}  // namespace brix
