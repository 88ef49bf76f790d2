#pragma once

#include <csignal>
#include <string>

#include "terminal/colours.h"
#include "terminal/terminal_error.h"
#include "terminal/terminal_signals.h"

struct screen;

namespace brix {

// Standard error, sent to /dev/null while the terminal is ours: it is the same
// terminal, and libraries (ALSA above all) write their complaints there.
class QuietStderr {
public:
    QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    ~QuietStderr() { restore(); }
    void restore();

private:
    int m_saved = -1;
};

// The terminal while the program has it: its modes saved, the signals that give it back
// handled, ncurses on it in raw mode, standard error quiet. Standard input and output
// must be the terminal. Giving it back happens in two steps, so that the sound library
// can be closed between them, while standard error is still quiet.
class TerminalSession {
public:
    // Throws TerminalError when the terminal cannot be used.
    TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession();

    ColourDepth depth() const { return m_depth; }
    // Whether the terminal can show and hide its cursor.
    bool cursor_can_hide() const { return m_cursor_can_hide; }
    // Readable once an ending signal has arrived; part of every input wait.
    int wake_fd() const { return m_signals.wake_fd(); }
    // The signal mask during the input wait: the only time a resize is taken.
    const sigset_t& wait_signals() const { return m_wait_signals; }
    // Bracketed paste, asked for once the first picture is out: before it, a terminal that
    // is slow to start would show the sequence on its normal screen.
    void enable_paste();

    // For a stop: the terminal as the user had it (paste mode off, the cursor shown, the
    // normal screen, the user's modes), with ncurses kept for the return. Never throws.
    void suspend();
    // After a stop: the program's modes and paste mode again; the next refresh brings
    // the alternate screen back, and the picture must then be drawn whole.
    void resume();

    // Paste mode off, the cursor shown, ncurses ended, the user's modes back. Never
    // throws; false when the modes could not be put back.
    bool release();
    // Standard error back to the terminal, and no reset left for a crash after the end.
    void finish();

private:
    void set_up_colours();
    std::string reset_bytes() const;
    void show_cursor_on_the_normal_screen() const;

    TerminalSignals m_signals;
    QuietStderr m_quiet_stderr;
    screen* m_screen = nullptr;
    ColourDepth m_depth = ColourDepth::Monochrome;
    bool m_cursor_can_hide = false;
    std::string m_show_cursor;
    bool m_paste_enabled = false;
    sigset_t m_wait_signals{};
    bool m_released = false;
};

}  // namespace brix
