#include "terminal/terminal_frontend.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string_view>

// ncurses names some functions by macros (timeout, for one) that clash with ours.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "terminal/plain_picture.h"

namespace brix {
namespace {

constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
constexpr std::string_view kSizeNotice = "Please make the terminal at least 80x30.";
// Ready to read yet nothing to read, this many times running: the input has ended.
constexpr int kWakeupsAtEndOfInput = 2;

// False when the terminal takes no more: it has gone, or cannot be written to.
bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            // A terminal that is slow to take output: wait until it can take more.
            pollfd out{fd, POLLOUT, 0};
            if (poll(&out, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The picture is drawn with Unicode glyphs whatever the user's locale; ncurses sends
// UTF-8 only under a UTF-8 character type.
void use_utf8_locale() {
    std::setlocale(LC_ALL, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) return;
    }
}

std::string terminfo_string(const char* name) {
    const char* value = tigetstr(name);
    // ncurses answers (char*)-1 for a name that is no string capability.
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
    return value;
}

bool restore_modes(int fd, const termios& modes) {
    for (;;) {
        if (tcsetattr(fd, TCSADRAIN, &modes) == 0) return true;
        if (errno != EINTR) return false;
    }
}

Input input_of(const DecodedKey& decoded) {
    return decoded.kind == DecodedKey::Kind::Key ? Input::of(decoded.key) : Input::refused();
}

}  // namespace

// dup2 can be interrupted while it closes the old descriptor.
bool redirect(int from, int to) {
    for (;;) {
        if (dup2(from, to) >= 0) return true;
        if (errno != EINTR && errno != EBUSY) return false;
    }
}

QuietStderr::QuietStderr() {
    // Without /dev/null the complaints reach the terminal; the program still works.
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null_fd < 0) return;
    m_saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (m_saved >= 0 && !redirect(null_fd, STDERR_FILENO)) {
        close(m_saved);
        m_saved = -1;
    }
    close(null_fd);
}

void QuietStderr::restore() {
    if (m_saved < 0) return;
    // Should this fail, standard error stays quiet; the terminal itself is unharmed.
    redirect(m_saved, STDERR_FILENO);
    close(m_saved);
    m_saved = -1;
}

TerminalFrontend::TerminalFrontend() : m_signals(STDIN_FILENO) {
    use_utf8_locale();
    const char* term = std::getenv("TERM");
    const std::string term_name = term != nullptr ? term : "";
    // The entry is looked up on its own first: a newterm that fails leaks its memory.
    int lookup = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &lookup) != OK) {
        throw TerminalError("cannot use the terminal type \"" + term_name + '"');
    }
    del_curterm(cur_term);
    m_screen = newterm(nullptr, stdout, stdin);
    if (m_screen == nullptr) {
        throw TerminalError("cannot use the terminal type \"" + term_name + '"');
    }
    if (terminfo_string("cup").empty()) {
        // Without cursor addressing no picture can be drawn (TERM=dumb, for one).
        endwin();
        delscreen(m_screen);
        throw TerminalError("the terminal type \"" + term_name + "\" cannot place the cursor");
    }
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // Escape sequences are completed by the key decoder with a short timeout of its own;
    // ncurses' default would hold a lone Escape for a whole second.
    set_escdelay(0);
    // Never hold back the picture because keys are waiting: the echo must follow them.
    typeahead(-1);
    set_up_colours();
    m_cursor_visibility = curs_set(0) == ERR ? -1 : 0;
    // Blocked before any thread starts, so that every thread inherits it and a resize is
    // only ever taken in the input wait.
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &resize, &m_wait_signals);
    sigdelset(&m_wait_signals, SIGWINCH);
    m_signals.set_crash_reset(reset_bytes());
}

void TerminalFrontend::set_up_colours() {
    if (!has_colors()) return;
    start_color();
    m_depth = colour_depth_for(true, COLORS);
    if (m_depth == ColourDepth::Monochrome) return;
    const TerminalColour background = background_of(m_depth);
    // ncurses parks the cursor in pair 0, white on the palette's black unless told
    // otherwise: pair 0 becomes light grey on our black too, so no theme colour is used.
    assume_default_colors(foreground_of(7, m_depth).number, background.number);
    for (Colour colour = 0; colour < 16; ++colour) {
        const TerminalColour foreground = foreground_of(colour, m_depth);
        init_extended_pair(colour + 1, foreground.number, background.number);
    }
    cchar_t blank;
    const wchar_t space[] = {L' ', L'\0'};
    setcchar(&blank, space, A_NORMAL, 1, nullptr);
    wbkgrndset(stdscr, &blank);
}

std::string TerminalFrontend::reset_bytes() const {
    std::string bytes(kPasteOff);
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) bytes += terminfo_string(name);
    return bytes;
}

void TerminalFrontend::present(const Grid& grid, std::optional<Position> cursor) {
    // The console gives a grid only when it or the cursor has changed.
    if (m_ended) return;
    render(grid, m_wanted);
    m_per_cell = columns_per_cell(grid.mode());
    m_presented = true;
    m_cursor = std::nullopt;
    if (cursor) {
        const int col = std::clamp(cursor->col, 1, grid.cols());
        m_cursor = Position{std::clamp(cursor->row, 1, grid.rows()), (col - 1) * m_per_cell + 1};
    }
    draw();
}

bool TerminalFrontend::too_small() const {
    return LINES < m_wanted.rows() || COLS < m_wanted.cols();
}

void TerminalFrontend::draw() {
    if (too_small()) {
        if (!m_notice_shown) show_size_notice();
        return;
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
    if (!m_paste_enabled) {
        // Only now: before the first refresh, a terminal that is slow to start would show
        // the sequence on its normal screen.
        if (!write_all(STDOUT_FILENO, kPasteOn)) {
            throw TerminalError::of_errno("cannot write to the terminal");
        }
        m_paste_enabled = true;
        // The speaker is opened once the first picture is out, never before it.
        m_tones.open_in_background();
    }
}

void TerminalFrontend::show_size_notice() {
    werase(stdscr);
    mvwaddnstr(stdscr, 0, 0, kSizeNotice.data(), static_cast<int>(kSizeNotice.size()));
    if (m_cursor_visibility == 1) m_cursor_visibility = curs_set(0) == ERR ? -1 : 0;
    wnoutrefresh(stdscr);
    doupdate();
    m_notice_shown = true;
}

void TerminalFrontend::put_cell(int row, int col, const TerminalCell& cell) {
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

void TerminalFrontend::place_cursor() {
    const int wanted = m_cursor ? 1 : 0;
    if (m_cursor_visibility != -1 && m_cursor_visibility != wanted) {
        curs_set(wanted);
        m_cursor_visibility = wanted;
    }
    if (m_cursor) wmove(stdscr, m_cursor->row - 1, m_cursor->col - 1);
}

Input TerminalFrontend::next_key(Micros deadline) {
    // A call that may not wait looks for keys that have come; one that waits leaves that
    // to the wait, which returns at once when the terminal has input (ncurses' own
    // look-ahead is empty whenever m_may_have_input is false).
    bool look_now = monotonic_now() >= deadline;
    for (;;) {
        if (m_ended || m_input_closed || ending_signal() != 0) return Input::closed();
        if (m_may_have_input || look_now) drain_input();
        look_now = false;
        if (std::optional<DecodedKey> decoded = m_decoder.next()) return input_of(*decoded);
        if (m_input_closed) continue;
        const Micros now = monotonic_now();
        m_decoder.expire(now);
        if (std::optional<DecodedKey> decoded = m_decoder.next()) return input_of(*decoded);
        if (now >= deadline) return Input::timeout();
        Micros wake = deadline;
        if (std::optional<Micros> escape = m_decoder.deadline()) wake = std::min(wake, *escape);
        wait_for_input(std::max(wake - now, Micros{0}));
    }
}

void TerminalFrontend::drain_input() {
    bool got_any = false;
    for (;;) {
        wint_t value = 0;
        const int result = get_wch(&value);
        if (result == ERR) break;
        got_any = true;
        const Micros now = monotonic_now();
        if (result == KEY_CODE_YES) {
            if (value == KEY_RESIZE) {
                // The front end's own business: everything is drawn again, at once.
                m_full_redraw = true;
                clearok(curscr, TRUE);
                if (m_presented) draw();
                continue;
            }
            int code = static_cast<int>(value);
            if (code > KEY_MAX) {
                // A key that the terminfo entry names beyond the standard ones (Ctrl+Right).
                const char* name = keyname(code);
                code = unmodified_key_code(name != nullptr ? name : "").value_or(code);
            }
            m_decoder.feed(RawInput::key_code(code), now);
        } else {
            m_decoder.feed(RawInput::character(static_cast<char32_t>(value)), now);
        }
    }
    if (got_any) m_empty_wakeups = 0;
    // ncurses' look-ahead is empty too: get_wch answered ERR.
    m_may_have_input = false;
}

void TerminalFrontend::wait_for_input(Micros timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_signals.wake_fd(), POLLIN, 0}};
    const bool forever = timeout > Micros{24LL * 3600 * 1'000'000};
    timespec span{};
    span.tv_sec = static_cast<time_t>(timeout.count() / 1'000'000);
    span.tv_nsec = static_cast<long>(timeout.count() % 1'000'000) * 1000;
    // SIGWINCH is blocked except here, so that a resize always interrupts the wait.
    const int ready = ppoll(fds, 2, forever ? nullptr : &span, &m_wait_signals);
    if (ready == 0) return;  // time-out: nothing came
    if (ready < 0 && errno != EINTR) throw TerminalError::of_errno("cannot wait for the terminal");
    m_may_have_input = true;
    if (ready < 0) return;  // a signal (a resize, say): the caller looks again
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) {
        m_input_closed = true;
        return;
    }
    if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) return;
    // Readable: the next drain takes it. At end of file (or a hung-up terminal) the input
    // stays readable with nothing in it; that must end, never spin.
    int waiting = 0;
    if (ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0) {
        m_empty_wakeups = 0;
        return;
    }
    if (++m_empty_wakeups >= kWakeupsAtEndOfInput) m_input_closed = true;
}

Micros TerminalFrontend::monotonic_now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Micros{static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000};
}

LocalTime TerminalFrontend::local_time() {
    // Not time(): it reads a clock that can lag the turn of a second by a scheduler tick.
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const std::time_t now = wall.tv_sec;
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday,
            parts.tm_hour,        parts.tm_min,     parts.tm_sec};
}

void TerminalFrontend::start_tone(int hertz, Micros duration) {
    if (m_ended) return;
    m_tones.play(hertz, duration);
}

void TerminalFrontend::end() {
    if (m_ended) return;
    m_ended = true;
    // Nothing here may throw: the end also runs while an error unwinds. What cannot be
    // written is given up; the modes are what matters.
    if (m_paste_enabled) write_all(STDOUT_FILENO, kPasteOff);
    if (m_cursor_visibility != -1) curs_set(1);
    endwin();
    delscreen(m_screen);
    m_screen = nullptr;
    pthread_sigmask(SIG_SETMASK, &m_wait_signals, nullptr);
    const bool modes_restored =
        !m_signals.has_saved_modes() || restore_modes(STDIN_FILENO, m_signals.saved_modes());
    // Once the terminal's modes are the user's again, so that a sound server that never
    // answers cannot leave it raw; still before standard error is back, since the sound
    // library complains there as it closes.
    m_sound_released = m_tones.close();
    m_quiet_stderr.restore();
    // A terminal too narrow for the picture would only show it wrapped.
    int cols = 0;
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) cols = size.ws_col;
    if (cols == 0 || cols >= m_wanted.cols())
        write_all(STDOUT_FILENO, plain_picture(m_wanted, m_depth));
    m_signals.set_crash_reset({});
    if (!modes_restored) {
        std::fprintf(stderr, "brix: cannot restore the terminal's modes: %s; 'stty sane' does\n",
                     std::strerror(errno));
    }
}

}  // namespace brix
