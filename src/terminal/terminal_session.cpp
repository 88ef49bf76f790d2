#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "terminal/terminal_entry.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_locale.h"

namespace brix {
namespace {

constexpr std::string_view kPasteOn = "\x1b[?2004h";
constexpr std::string_view kPasteOff = "\x1b[?2004l";
// Button presses (and releases, which the key decoder drops) reported in the SGR form,
// whose numbers have no upper bound and cannot be taken for text.
constexpr std::string_view kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1000l";

// Every key as it comes, Ctrl+C and Ctrl+Z among them, with nothing echoed and no line
// ends translated either way: Enter arrives as CR, and a line feed sent moves the cursor
// down and nothing else.
termios program_modes(termios modes) {
    modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
    modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// dup2 can be interrupted while it closes the old descriptor.
bool redirect(int from, int to) {
    for (;;) {
        if (dup2(from, to) >= 0) return true;
        if (errno != EINTR && errno != EBUSY) return false;
    }
}

bool set_modes(int fd, const termios& modes) {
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
    const char* term = std::getenv("TERM");
    const std::string term_name = term != nullptr ? term : "";
    std::optional<TerminalEntry> entry = read_entry_or_nearest(term_name);
    if (!entry) throw TerminalError("cannot use the terminal type \"" + term_name + '"');
    m_capabilities = std::move(entry->capabilities);
    m_entry_keys = std::move(entry->keys);
    m_reports_mouse = entry->reports_mouse;
    if (!m_capabilities.has(Capability::cup)) {
        // Without cursor addressing no picture can be drawn (TERM=dumb, for one).
        throw TerminalError("the terminal type \"" + term_name + "\" cannot place the cursor");
    }
    m_charset = locale_charset();
    m_depth = colour_depth_of(m_capabilities);
    if (!m_signals.has_saved_modes()) {
        throw TerminalError("cannot read the terminal's modes");
    }
    m_program_modes = program_modes(m_signals.saved_modes());
    // Blocked before any thread starts, so that every thread inherits it and a resize is
    // only ever taken in the input wait.
    sigset_t resize;
    sigemptyset(&resize);
    sigaddset(&resize, SIGWINCH);
    pthread_sigmask(SIG_BLOCK, &resize, &m_wait_signals);
    sigdelset(&m_wait_signals, SIGWINCH);
    m_signals.set_crash_reset(input_modes_off() + leave_bytes());
    if (!set_modes(STDIN_FILENO, m_program_modes)) {
        pthread_sigmask(SIG_SETMASK, &m_wait_signals, nullptr);
        throw TerminalError::of_errno("cannot set the terminal's modes");
    }
    // What cannot be written now is given up: the terminal has gone, and input ends.
    write_all(STDOUT_FILENO, sequence(m_capabilities, Capability::smcup));
}

TerminalSession::~TerminalSession() {
    release();
    finish();
}

std::string TerminalSession::leave_bytes() const {
    using enum Capability;
    const Capabilities& c = m_capabilities;
    std::string bytes = sequence(c, sgr0) + sequence(c, cnorm);
    // The alternate character set, which a narrow picture enters, left as the user had it.
    if (m_charset == Charset::Narrow) bytes += sequence(c, rmacs);
    if (!c.has(rmcup)) {
        // The picture stays on the only screen there is: the shell goes on below it.
        const TerminalSize size = terminal_size(STDOUT_FILENO, entry_size(c));
        return bytes + sequence(c, cup, size.rows - 1, 0);
    }
    // A terminal may give the normal screen back the cursor's state of the moment it left
    // it (libvterm's does, once the program has come back from a stop): shown there too.
    return bytes + sequence(c, rmcup) + sequence(c, cnorm);
}

std::string TerminalSession::input_modes_on() const {
    return std::string(kPasteOn) + std::string(m_reports_mouse ? kMouseOn : "");
}

std::string TerminalSession::input_modes_off() const {
    return std::string(kPasteOff) + std::string(m_reports_mouse ? kMouseOff : "");
}

void TerminalSession::leave() {
    // What cannot be written is given up; the modes are what matters.
    write_all(STDOUT_FILENO, (m_paste_enabled ? input_modes_off() : std::string()) + leave_bytes());
}

void TerminalSession::enable_paste() {
    if (m_paste_enabled) return;
    if (!write_all(STDOUT_FILENO, input_modes_on())) {
        throw TerminalError::of_errno("cannot write to the terminal");
    }
    m_paste_enabled = true;
}

void TerminalSession::suspend() {
    if (m_released) return;
    leave();
    set_modes(STDIN_FILENO, m_signals.saved_modes());
}

void TerminalSession::resume() {
    if (m_released) return;
    // The shell may have changed the modes while the program was stopped.
    set_modes(STDIN_FILENO, m_program_modes);
    // What cannot be written now is given up: the terminal has gone, and input ends.
    write_all(STDOUT_FILENO, sequence(m_capabilities, Capability::smcup) +
                                 (m_paste_enabled ? input_modes_on() : std::string()));
}

bool TerminalSession::release() {
    if (m_released) return true;
    m_released = true;
    leave();
    pthread_sigmask(SIG_SETMASK, &m_wait_signals, nullptr);
    return set_modes(STDIN_FILENO, m_signals.saved_modes());
}

void TerminalSession::finish() {
    m_quiet_stderr.restore();
    m_signals.set_crash_reset({});
}

}  // namespace brix
