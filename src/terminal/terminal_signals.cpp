#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace brix {
namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGINT};
constexpr std::array kCrashSignals = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT};
constexpr std::size_t kAlternateStackSize = std::size_t{64} * 1024;

// The signal handlers' state: a handler can reach nothing else. The crash handler's
// reset lives in the TerminalSignals object; here is only the handle to it, set while
// the object holds a complete reset.
volatile std::sig_atomic_t ending_signal_number = 0;
volatile std::sig_atomic_t wake_write_fd = -1;
std::atomic<const TerminalSignals::CrashReset*> crash_reset{nullptr};
static_assert(std::atomic<const TerminalSignals::CrashReset*>::is_always_lock_free);

void on_ending_signal(int signal) {
    const int saved_errno = errno;
    if (ending_signal_number == 0) ending_signal_number = signal;
    if (wake_write_fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(wake_write_fd, &byte, 1);
    }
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

void install(int signal, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    sigaction(signal, &action, nullptr);
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal_fd) {
    m_has_saved_modes = tcgetattr(terminal_fd, &m_saved_modes) == 0;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_wake_read = fds[0];
        m_wake_write = fds[1];
    }

    m_crash_reset.fd = terminal_fd;
    m_crash_reset.modes = m_saved_modes;
    m_crash_reset.has_modes = m_has_saved_modes;
    wake_write_fd = m_wake_write;

    m_alternate_stack = std::make_unique<char[]>(kAlternateStackSize);
    stack_t stack{};
    stack.ss_sp = m_alternate_stack.get();
    stack.ss_size = kAlternateStackSize;
    sigaltstack(&stack, nullptr);

    // A second ending signal is not caught: it ends the program even if the first one
    // could not.
    for (int signal : kEndingSignals) install(signal, on_ending_signal, SA_RESETHAND);
    for (int signal : kCrashSignals) install(signal, on_crash, SA_RESETHAND | SA_ONSTACK);
}

TerminalSignals::~TerminalSignals() {
    for (int signal : kCrashSignals) install(signal, SIG_DFL, 0);
    crash_reset = nullptr;
    stack_t stack{};
    stack.ss_flags = SS_DISABLE;
    sigaltstack(&stack, nullptr);
    // The ending signals keep their handler: one that arrives now is noted, and main
    // dies of it once the terminal is back.
    wake_write_fd = -1;
    if (m_wake_read >= 0) close(m_wake_read);
    if (m_wake_write >= 0) close(m_wake_write);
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
