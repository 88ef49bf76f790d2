#include "terminal/terminal_input.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>

#include "program/clocks.h"
#include "terminal/terminal_error.h"
#include "terminal/terminal_io.h"
#include "terminal/terminal_signals.h"

namespace brix {
namespace {

// Ready to read yet nothing to read, this many times running: the input has ended.
constexpr int kWakeupsAtEndOfInput = 2;
// The terminal is read only while fewer keys than this wait in the decoder; the rest waits
// in the terminal, which then makes the sender wait (a pseudo-terminal's writer, sshd,
// TCP), so that no flood of input takes more memory than this.
constexpr std::size_t kKeysReadAhead = 1024;

}  // namespace

TerminalInput::TerminalInput(int wake_fd, const sigset_t& wait_signals,
                             std::vector<KeySequence> entry_keys, InputEvents events,
                             InputLimits limits)
    : m_wake_fd(wake_fd),
      m_wait_signals(wait_signals),
      m_events(std::move(events)),
      m_decoder(kEscapeTimeout, std::move(entry_keys)),
      m_limits(limits),
      m_last_key(monotonic_clock()) {}

Input TerminalInput::next_key(Micros deadline) {
    // A call that may not wait looks for keys that have come; one that waits leaves that
    // to the wait, which returns at once when the terminal has input.
    bool look_now = monotonic_clock() >= deadline;
    for (;;) {
        if (m_closed || TerminalSignals::ending_signal() != 0) return Input::closed();
        take_signals();
        if (m_may_have_input || look_now) drain();
        look_now = false;
        if (std::optional<Input> input = next_decoded()) return *input;
        if (m_closed) continue;
        const Micros now = monotonic_clock();
        m_decoder.expire(now);
        if (std::optional<Input> input = next_decoded()) return *input;
        if (limit_reached(now)) return Input::closed();
        if (now >= deadline) return Input::timeout();
        Micros wake = deadline;
        if (std::optional<Micros> escape = m_decoder.deadline()) wake = std::min(wake, *escape);
        if (std::optional<Micros> limit = limit_deadline()) wake = std::min(wake, *limit);
        wait(time_to_wait(wake, now));
    }
}

Input TerminalInput::pause(Micros deadline) {
    for (;;) {
        if (m_closed || TerminalSignals::ending_signal() != 0) return Input::closed();
        take_signals();
        const Micros now = monotonic_clock();
        if (now >= deadline) return Input::timeout();
        wait(time_to_wait(deadline, now), false);
    }
}

std::optional<Input> TerminalInput::next_decoded() {
    while (std::optional<DecodedKey> decoded = m_decoder.next()) {
        // Nobody typed it: the terminal read what was sent.
        if (decoded->kind == DecodedKey::Kind::StatusReport) {
            if (m_limits.reader != nullptr) m_limits.reader->answered(monotonic_clock());
            continue;
        }
        m_last_key = monotonic_clock();
        switch (decoded->kind) {
            case DecodedKey::Kind::Key: return Input::of(decoded->key);
            case DecodedKey::Kind::Refused: return Input::refused();
            // On a terminal cell, which the front end finds the grid's cell of.
            case DecodedKey::Kind::Press: return Input::press(decoded->cell);
            // The console sees nothing of it, as of a resize.
            case DecodedKey::Kind::Suspend: suspend(); break;
            case DecodedKey::Kind::StatusReport: break;
        }
    }
    return std::nullopt;
}

void TerminalInput::suspend() {
    m_events.suspend();
    // The time stopped is not the session's to count.
    m_last_key = monotonic_clock();
}

bool TerminalInput::limit_reached(Micros now) {
    if (m_limits.idle && now - m_last_key >= *m_limits.idle) {
        m_idle_ended = true;
        return true;
    }
    if (m_limits.reader == nullptr || !m_limits.reader->gone(now)) return false;
    TerminalSignals::note_hang_up();
    return true;
}

std::optional<Micros> TerminalInput::limit_deadline() const {
    std::optional<Micros> at;
    if (m_limits.idle) at = m_last_key + *m_limits.idle;
    if (m_limits.reader != nullptr) {
        if (const std::optional<Micros> gone = m_limits.reader->deadline()) {
            at = at ? std::min(*at, *gone) : *gone;
        }
    }
    return at;
}

void TerminalInput::take_signals() {
    if (TerminalSignals::take_stop_request()) suspend();
    if (TerminalSignals::take_continued()) m_events.continued();
    // The console sees nothing of a resize.
    if (TerminalSignals::take_resized()) m_events.resized();
}

void TerminalInput::drain() {
    std::array<char, 256> bytes;
    bool got_any = false;
    while (m_decoder.waiting() < kKeysReadAhead) {
        // Only what is there: a read of more would wait for it.
        int waiting = 0;
        if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) break;
        const ssize_t got = read(STDIN_FILENO, bytes.data(),
                                 std::min(bytes.size(), static_cast<std::size_t>(waiting)));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        got_any = true;
        const Micros now = monotonic_clock();
        const auto length = static_cast<std::size_t>(got);
        for (std::size_t i = 0; i < length; ++i) {
            m_decoder.feed(static_cast<std::uint8_t>(bytes[i]), now);
        }
        // What was typed may be a password.
        explicit_bzero(bytes.data(), length);
    }
    if (got_any) m_empty_wakeups = 0;
    // Left unread for want of room, the rest is read once the keys before it are taken.
    m_may_have_input = m_decoder.waiting() >= kKeysReadAhead;
}

void TerminalInput::wait(std::optional<Micros> timeout, bool for_input) {
    // Asked for no event, the terminal still tells of its hang-up.
    const short input_events = for_input ? POLLIN : 0;
    pollfd fds[2] = {{STDIN_FILENO, input_events, 0}, {m_wake_fd, POLLIN, 0}};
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
