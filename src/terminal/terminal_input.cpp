#include "terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#define NCURSES_NOMACROS
#include <curses.h>

#include "program/clocks.h"
#include "terminal/terminal_error.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_signals.h"

namespace brix {
namespace {

// Ready to read yet nothing to read, this many times running: the input has ended.
constexpr int kWakeupsAtEndOfInput = 2;

}  // namespace

Input TerminalInput::next_key(Micros deadline) {
    // A call that may not wait looks for keys that have come; one that waits leaves that
    // to the wait, which returns at once when the terminal has input (ncurses' own
    // look-ahead is empty whenever m_may_have_input is false).
    bool look_now = monotonic_clock() >= deadline;
    for (;;) {
        if (m_closed || TerminalSignals::ending_signal() != 0) return Input::closed();
        take_job_control_signals();
        if (m_may_have_input || look_now) drain();
        look_now = false;
        if (std::optional<Input> input = next_decoded()) return *input;
        if (m_closed) continue;
        const Micros now = monotonic_clock();
        m_decoder.expire(now);
        if (std::optional<Input> input = next_decoded()) return *input;
        if (now >= deadline) return Input::timeout();
        Micros wake = deadline;
        if (std::optional<Micros> escape = m_decoder.deadline()) wake = std::min(wake, *escape);
        wait(time_to_wait(wake, now));
    }
}

std::optional<Input> TerminalInput::next_decoded() {
    while (std::optional<DecodedKey> decoded = m_decoder.next()) {
        switch (decoded->kind) {
            case DecodedKey::Kind::Key: return Input::of(decoded->key);
            case DecodedKey::Kind::Refused: return Input::refused();
            // The console sees nothing of it, as of a resize.
            case DecodedKey::Kind::Suspend: m_events.suspend(); break;
        }
    }
    return std::nullopt;
}

void TerminalInput::take_job_control_signals() {
    if (TerminalSignals::take_stop_request()) m_events.suspend();
    if (TerminalSignals::take_continued()) m_events.continued();
}

void TerminalInput::drain() {
    bool got_any = false;
    for (;;) {
        // Bytes, not get_wch's characters: the decoder reads UTF-8 itself (see there).
        const int value = wgetch(stdscr);
        if (value == ERR) break;
        got_any = true;
        const Micros now = monotonic_clock();
        if (value >= KEY_MIN) {
            if (value == KEY_RESIZE) {
                m_events.resized();
                continue;
            }
            int code = value;
            if (code > KEY_MAX) {
                // A key that the terminfo entry names beyond the standard ones (Ctrl+Right).
                const char* name = keyname(code);
                code = unmodified_key_code(name != nullptr ? name : "").value_or(code);
            }
            m_decoder.feed(RawInput::key_code(code), now);
        } else {
            m_decoder.feed(RawInput::byte(static_cast<std::uint8_t>(value)), now);
        }
    }
    if (got_any) m_empty_wakeups = 0;
    // ncurses' look-ahead is empty too: wgetch answered ERR.
    m_may_have_input = false;
}

void TerminalInput::wait(std::optional<Micros> timeout) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {m_wake_fd, POLLIN, 0}};
    timespec span{};
    if (timeout) {
        span.tv_sec = static_cast<time_t>(timeout->count() / 1'000'000);
        span.tv_nsec = static_cast<long>(timeout->count() % 1'000'000) * 1000;
    }
    // SIGWINCH is blocked except here, so that a resize always interrupts the wait.
    const int ready = ppoll(fds, 2, timeout ? &span : nullptr, &m_wait_signals);
    if (ready == 0) return;  // time-out: nothing came
    if (ready < 0 && errno != EINTR) throw TerminalError::of_errno("cannot wait for the terminal");
    m_may_have_input = true;
    if (ready < 0) return;  // a signal (a resize, say): the caller looks again
    if ((fds[1].revents & POLLIN) != 0) {
        // A signal was noted; the caller deals with it. Emptied, so that the next wait
        // sleeps again (an ending signal is a flag of its own and stays).
        char bytes[64];
        while (read(m_wake_fd, bytes, sizeof bytes) > 0) {
        }
    }
    if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && (fds[0].revents & POLLIN) == 0) {
        m_closed = true;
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
    if (++m_empty_wakeups >= kWakeupsAtEndOfInput) m_closed = true;
}

}  // namespace brix
