#pragma once

#include <termios.h>

#include <array>
#include <csignal>
#include <cstddef>
#include <memory>
#include <string_view>

namespace brix {

// The signal handlers that give the terminal back on every way out.
//
// SIGTERM, SIGHUP and SIGINT only note the signal and wake the input wait; the program
// then ends as after terminate and dies of the signal afterwards. SIGTSTP (a stop asked
// for from outside; in raw mode the terminal sends Ctrl+Z as a key) and SIGCONT are noted
// the same way, for the input wait to give the terminal back before stopping and to set
// it up again after, and so is SIGWINCH, for the picture to be drawn again. A crash
// (SIGSEGV, SIGABRT and their kind) cannot run ordinary code: its handler writes a
// prepared reset, puts the saved terminal modes back, and dies of the signal.
class TerminalSignals {
public:
    // Throws TerminalError when the handlers cannot be set up.
    explicit TerminalSignals(int terminal_fd);
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;
    ~TerminalSignals();

    // The bytes that take the terminal out of the program's modes.
    void set_crash_reset(std::string_view bytes);
    // Readable once an ending signal has arrived; part of every input wait.
    int wake_fd() const { return m_wake_read; }
    // SIGTERM, SIGHUP or SIGINT when one has arrived, else 0.
    static int ending_signal();
    // The terminal's reader has gone as at a hang-up: noted as SIGHUP, unless another
    // ending signal came first.
    static void note_hang_up();
    // Whether SIGTSTP, or SIGCONT, has arrived since the last look; each look clears it.
    static bool take_stop_request();
    static bool take_continued();
    // Whether SIGWINCH has arrived since the last look, which clears it.
    static bool take_resized();
    // Stops the process as the shell's job control expects, until SIGCONT. Where no shell
    // could continue it (its process group is orphaned) the kernel discards the stop, and
    // this returns at once.
    static void stop_process();
    const termios& saved_modes() const { return m_saved_modes; }
    bool has_saved_modes() const { return m_has_saved_modes; }

    // Dies of `signal` with its default action.
    [[noreturn]] static void die_of(int signal);

    // What the crash handler writes and puts back.
    struct CrashReset {
        int fd = -1;
        termios modes{};
        bool has_modes = false;
        std::array<char, 512> bytes{};
        std::size_t length = 0;
    };

private:
    void uninstall();

    termios m_saved_modes{};
    bool m_has_saved_modes = false;
    int m_wake_read = -1;
    int m_wake_write = -1;
    std::unique_ptr<char[]> m_alternate_stack;  // so that a stack overflow can be handled
    CrashReset m_crash_reset;
};

}  // namespace brix
