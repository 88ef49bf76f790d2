#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <langinfo.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

// ncurses names some functions by macros (timeout, for one) that clash with ours.
#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "terminal/terminal_io.h"

namespace brix {
namespace {

constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";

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

// dup2 can be interrupted while it closes the old descriptor.
bool redirect(int from, int to) {
    for (;;) {
        if (dup2(from, to) >= 0) return true;
        if (errno != EINTR && errno != EBUSY) return false;
    }
}

bool restore_modes(int fd, const termios& modes) {
    for (;;) {
        if (tcsetattr(fd, TCSADRAIN, &modes) == 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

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

TerminalSession::TerminalSession() : m_signals(STDIN_FILENO) {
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
    m_cursor_can_hide = curs_set(0) != ERR;
    m_show_cursor = terminfo_string("cnorm");
    // Blocked before any thread starts, so that every thread inherits it and a resize is
    // only ever taken in the input wait.
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &resize, &m_wait_signals);
    sigdelset(&m_wait_signals, SIGWINCH);
    m_signals.set_crash_reset(reset_bytes());
}

TerminalSession::~TerminalSession() {
    release();
    finish();
}

void TerminalSession::set_up_colours() {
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

std::string TerminalSession::reset_bytes() const {
    std::string bytes(kPasteOff);
    for (const char* name : {"sgr0", "cnorm", "rmkx", "rmcup"}) bytes += terminfo_string(name);
    return bytes;
}

void TerminalSession::enable_paste() {
    if (m_paste_enabled) return;
    if (!write_all(STDOUT_FILENO, kPasteOn)) {
        throw TerminalError::of_errno("cannot write to the terminal");
    }
    m_paste_enabled = true;
}

void TerminalSession::show_cursor_on_the_normal_screen() const {
    // ncurses shows the cursor before it leaves the alternate screen, and a terminal may
    // give the normal screen back the cursor's state of the moment it entered the
    // alternate one (libvterm's does, once the program has come back from a stop): shown
    // once more, on the normal screen.
    if (m_cursor_can_hide) write_all(STDOUT_FILENO, m_show_cursor);
}

void TerminalSession::suspend() {
    if (m_released) return;
    if (m_paste_enabled) write_all(STDOUT_FILENO, kPasteOff);
    if (m_cursor_can_hide) curs_set(1);
    endwin();
    show_cursor_on_the_normal_screen();
    // ncurses puts back the modes it found; these are the ones saved before it started.
    if (m_signals.has_saved_modes()) restore_modes(STDIN_FILENO, m_signals.saved_modes());
}

void TerminalSession::resume() {
    if (m_released) return;
    // The shell may have changed the modes while the program was stopped.
    reset_prog_mode();
    // What cannot be written now is given up: the terminal has gone, and input ends.
    if (m_paste_enabled) write_all(STDOUT_FILENO, kPasteOn);
}

bool TerminalSession::release() {
    if (m_released) return true;
    m_released = true;
    // What cannot be written is given up; the modes are what matters.
    if (m_paste_enabled) write_all(STDOUT_FILENO, kPasteOff);
    if (m_cursor_can_hide) curs_set(1);
    endwin();
    show_cursor_on_the_normal_screen();
    delscreen(m_screen);
    m_screen = nullptr;
    pthread_sigmask(SIG_SETMASK, &m_wait_signals, nullptr);
    return !m_signals.has_saved_modes() || restore_modes(STDIN_FILENO, m_signals.saved_modes());
}

void TerminalSession::finish() {
    m_quiet_stderr.restore();
    m_signals.set_crash_reset({});
}

}  // namespace brix
