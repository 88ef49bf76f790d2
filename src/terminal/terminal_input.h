#pragma once

#include <csignal>
#include <functional>

#include "console/frontend.h"
#include "terminal/key_decoder.h"

namespace brix {

// The keys in: what ncurses reads from the terminal, through the key decoder, as PC keys.
// Every wait is one ppoll on the terminal and on the signal handlers' wake pipe, with
// resizes taken there; nothing spins, also at the end of input.
class TerminalInput {
public:
    TerminalInput(int wake_fd, const sigset_t& wait_signals, std::function<void()> on_resize)
        : m_wake_fd(wake_fd), m_wait_signals(wait_signals), m_on_resize(std::move(on_resize)) {}

    // The next key until the monotonic deadline; Closed once the input has ended or an
    // ending signal has come. Throws TerminalError when the terminal cannot be waited on.
    Input next_key(Micros deadline);

private:
    // Feeds the decoder everything ncurses has or can read without waiting.
    void drain();
    // Waits for input, a signal or the time-out; notes the end of input.
    void wait(Micros timeout);

    int m_wake_fd;
    const sigset_t& m_wait_signals;
    std::function<void()> m_on_resize;
    KeyDecoder m_decoder{kEscapeTimeout};
    bool m_closed = false;
    int m_empty_wakeups = 0;
    bool m_may_have_input = true;  // ncurses or the terminal may hold input not yet drained
};

}  // namespace brix
