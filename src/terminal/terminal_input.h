#pragma once

#include <csignal>
#include <functional>
#include <optional>
#include <vector>

#include "console/frontend.h"
#include "terminal/key_decoder.h"
#include "terminal/session_limits.h"

namespace brix {

// What ends a session beside its input: no key for the host's idle limit, or a reader at the
// far end that no longer reads (over SSH).
struct InputLimits {
    std::optional<Micros> idle;
    ReaderWatch* reader = nullptr;
};

// What the front end does for the input between two keys.
struct InputEvents {
    std::function<void()> resized;
    // Ctrl+Z or SIGTSTP: give the terminal back, stop, and take it again once continued.
    std::function<void()> suspend;
    // SIGCONT after a stop that was not ours (SIGSTOP from outside): take the terminal again.
    std::function<void()> continued;
};

// The keys in: the bytes the terminal sends, through the key decoder, as PC keys. Every
// wait is one ppoll on the terminal and on the signal handlers' wake pipe, with resizes
// taken there; nothing spins, also at the end of input.
class TerminalInput {
public:
    TerminalInput(int wake_fd, const sigset_t& wait_signals, std::vector<KeySequence> entry_keys,
                  InputEvents events, InputLimits limits = {});

    // The next key until the monotonic deadline; Closed once the input has ended, an
    // ending signal has come or a limit has ended the session. Throws TerminalError when
    // the terminal cannot be waited on.
    Input next_key(Micros deadline);
    // Waits until the deadline without reading the terminal, signals taken meanwhile:
    // Timeout, or Closed as for next_key.
    Input pause(Micros deadline);
    // Whether the idle limit ended the session.
    bool idle_ended() const { return m_idle_ended; }

private:
    // The next key or refusal the decoder has; suspends on the way.
    std::optional<Input> next_decoded();
    void suspend();
    // Feeds the decoder everything the terminal has for us, without waiting.
    void drain();
    // Waits for input (or only for its end, when `for_input` is false), a signal or the
    // time-out (none: no time-out); notes the end of input.
    void wait(std::optional<Micros> timeout, bool for_input = true);

    int m_wake_fd;
    const sigset_t& m_wait_signals;
    // Deals with a stop, a continue or a resize that a signal told of.
    void take_signals();
    // Whether a limit ends the session at `now`; a reader that has gone is a hang-up.
    bool limit_reached(Micros now);
    // When a limit is reached at the latest, if nothing comes first.
    std::optional<Micros> limit_deadline() const;

    InputEvents m_events;
    KeyDecoder m_decoder;
    bool m_closed = false;
    int m_empty_wakeups = 0;
    bool m_may_have_input = true;  // the terminal may hold input not yet drained
    InputLimits m_limits;
    Micros m_last_key;  // or the start, or the end of a stop
    bool m_idle_ended = false;
};

}  // namespace brix
