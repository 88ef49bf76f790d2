#pragma once

#include <termios.h>

#include <csignal>
#include <string>
#include <utility>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/terminal_error.h"
#include "terminal/terminal_signals.h"
#include "terminal_picture/colours.h"
#include "terminal_picture/glyphs.h"
#include "terminal_picture/terminfo.h"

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
// handled, its terminfo entry read, raw mode, the alternate screen, standard error quiet.
// Standard input and output must be the terminal. Giving it back happens in two steps, so
// that the sound library can be closed between them, while standard error is still quiet.
class TerminalSession {
public:
    // Throws TerminalError when the terminal cannot be used.
    TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    ~TerminalSession();

    const Capabilities& capabilities() const { return m_capabilities; }
    ColourDepth depth() const { return m_depth; }
    Charset charset() const { return m_charset; }
    // The escape sequences of the entry's keys, handed over once to the key decoder, which
    // keeps the one copy.
    std::vector<KeySequence> take_entry_keys() { return std::move(m_entry_keys); }
    // Readable once an ending signal has arrived; part of every input wait.
    int wake_fd() const { return m_signals.wake_fd(); }
    // The signal mask during the input wait: the only time a resize is taken.
    const sigset_t& wait_signals() const { return m_wait_signals; }
    // Bracketed paste, and the mouse's button presses where the terminal reports them, asked
    // for once the first picture is out: before it, a terminal that is slow to start would
    // show the sequences on its normal screen.
    void enable_paste();

    // For a stop: the terminal as the user had it (paste mode and mouse reports off, its own
    // attributes, the cursor shown, the normal screen, the user's modes). Never throws.
    void suspend();
    // After a stop: the program's modes, the alternate screen, paste mode and mouse reports
    // again; the picture must then be drawn whole.
    void resume();

    // The terminal as the user had it, as for a stop, for good. Never throws; false when
    // the modes could not be put back.
    bool release();
    // Standard error back to the terminal, and no reset left for a crash after the end.
    void finish();

private:
    // The bytes that give the terminal back its own attributes, cursor and screen.
    std::string leave_bytes() const;
    // What the program asks of the terminal's input once its first picture is out, and
    // what undoes it.
    std::string input_modes_on() const;
    std::string input_modes_off() const;
    void leave();

    TerminalSignals m_signals;
    QuietStderr m_quiet_stderr;
    Capabilities m_capabilities;
    std::vector<KeySequence> m_entry_keys;
    ColourDepth m_depth = ColourDepth::Monochrome;
    Charset m_charset = Charset::Unicode;
    termios m_program_modes{};
    bool m_reports_mouse = false;
    bool m_paste_enabled = false;
    sigset_t m_wait_signals{};
    bool m_released = false;
};

}  // namespace brix
