#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "terminal/terminal_error.h"

namespace brix {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array kNotedSignals = {SIGTSTP, SIGCONT, SIGWINCH};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr std::size_t kAlternateStackSize = std::size_t{64} * 1024;

// The signal handlers' state: a handler can reach nothing else. The crash handler's
// reset lives in the TerminalSignals object; here is only the handle to it, set while
// the object holds a complete reset.
// Atomics that never lock, since the audio threads read them too.
std::atomic<int> ending_signal_number{0};
std::atomic<bool> stop_requested{false};
std::atomic<bool> continued{false};
std::atomic<bool> resized{false};
static_assert(std::atomic<bool>::is_always_lock_free);
std::atomic<int> wake_write_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<const TerminalSignals::CrashReset*> crash_reset{nullptr};
static_assert(std::atomic<const TerminalSignals::CrashReset*>::is_always_lock_free);

void wake_the_wait() {
    if (const int fd = wake_write_fd.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

void on_noted_signal(int signal) {
    const int saved_errno = errno;
    (signal == SIGTSTP ? stop_requested : signal == SIGCONT ? continued : resized) = true;
    wake_the_wait();
    errno = saved_errno;
}

void on_ending_signal(int signal) {
    const int saved_errno = errno;
    int none = 0;
    ending_signal_number.compare_exchange_strong(none, signal);
    wake_the_wait();
    errno = saved_errno;
}

void on_crash(int signal) {
    // Only async-signal-safe calls from here on.
    if (const TerminalSignals::CrashReset* reset = crash_reset.load()) {
        [[maybe_unused]] const ssize_t written =
            write(reset->fd, reset->bytes.data(), reset->length);
        if (reset->has_modes) tcsetattr(reset->fd, TCSANOW, &reset->modes);
    }
    // Blocked while this handler runs, the signal kills the process as it returns.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

bool install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    return sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal_fd) {
    m_has_saved_modes = tcgetattr(terminal_fd, &m_saved_modes) == 0;
    // Without the wake pipe a signal could come between a look at the flag and the wait,
    // and the wait would not end: no safe way to run.
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw TerminalError::of_errno("cannot make a pipe for the signal handlers");
    }
    m_wake_read = fds[0];
    m_wake_write = fds[1];

    m_crash_reset.fd = terminal_fd;
    m_crash_reset.modes = m_saved_modes;
    m_crash_reset.has_modes = m_has_saved_modes;
    wake_write_fd = m_wake_write;

    // Left uninitialised: zeroing it would make all of its pages resident in every session,
    // where a crash, the only signal handled on it, touches a page or two at its top.
    m_alternate_stack = std::make_unique_for_overwrite<char[]>(kAlternateStackSize);
    stack_t stack{};
    stack.ss_sp = m_alternate_stack.get();
    stack.ss_size = kAlternateStackSize;
    sigaltstack(&stack, nullptr);

    // A second ending signal is not caught: it ends the program even if the first one
    // could not.
    // A crash handler that cannot be installed costs only the reset after a crash.
    for (int signal : kCrashSignals) install(signal, on_crash, SA_RESETHAND | SA_ONSTACK);
    for (int signal : kNotedSignals) install(signal, on_noted_signal, SA_RESTART);
    for (int signal : kEndingSignals) {
        if (!install(signal, on_ending_signal, SA_RESETHAND)) {
            const int error = errno;
            uninstall();
            errno = error;
            throw TerminalError::of_errno("cannot install the signal handlers");
        }
    }
}

TerminalSignals::~TerminalSignals() {
    // The ending signals keep their handler: one that arrives now is noted, and main
    // dies of it once the terminal is back.
    uninstall();
}

void TerminalSignals::uninstall() {
    for (int signal : kCrashSignals) install(signal, SIG_DFL, 0);
    for (int signal : kNotedSignals) install(signal, SIG_DFL, 0);
    crash_reset = nullptr;
    stack_t stack{};
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
    wake_write_fd = -1;
    if (m_wake_read >= 0) close(m_wake_read);
    if (m_wake_write >= 0) close(m_wake_write);
    m_wake_read = -1;
    m_wake_write = -1;
}

void TerminalSignals::set_crash_reset(std::string_view bytes) {
    crash_reset = nullptr;
    const std::size_t length = std::min(bytes.size(), m_crash_reset.bytes.size());
    if (length > 0) std::memcpy(m_crash_reset.bytes.data(), bytes.data(), length);
    m_crash_reset.length = length;
    crash_reset = &m_crash_reset;
}

int TerminalSignals::ending_signal() {
    return ending_signal_number;
}

void TerminalSignals::note_hang_up() {
    int none = 0;
    ending_signal_number.compare_exchange_strong(none, SIGHUP);
}

bool TerminalSignals::take_stop_request() {
    return stop_requested.exchange(false);
}

bool TerminalSignals::take_continued() {
    return continued.exchange(false);
}

bool TerminalSignals::take_resized() {
    return resized.exchange(false);
}

void TerminalSignals::stop_process() {
    // The default action stops; SIGTSTP rather than SIGSTOP, so that the shell says the
    // job was stopped from the terminal.
    install(SIGTSTP, SIG_DFL, 0);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigset_t before;
    pthread_sigmask(SIG_UNBLOCK, &set, &before);
    raise(SIGTSTP);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    install(SIGTSTP, on_noted_signal, SA_RESTART);
    // The continue that ended this stop is dealt with by the caller.
    continued = false;
    stop_requested = false;
}

void TerminalSignals::die_of(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    raise(signal);
    _exit(128 + signal);
}

}  // namespace brix
