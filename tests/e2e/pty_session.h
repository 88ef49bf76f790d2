#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace brix::e2e {

using Millis = std::chrono::milliseconds;

// How long a test waits for what must come: a bound reached only when it never comes, so
// generous for a machine that runs many tests at once, where a step of a second or more is
// no fault of the program's.
inline constexpr Millis kPatience{10000};

// The folders the system keeps its terminfo entries in, as infocmp -D lists them. ncurses
// always searches them: a TERMINFO or TERMINFO_DIRS only comes before them.
inline constexpr const char* kSystemTerminfo[] = {"/etc/terminfo", "/lib/terminfo",
                                                  "/usr/share/terminfo"};

struct SessionOptions {
    int rows = 30;
    int cols = 80;
    std::string term = "xterm-256color";
    std::string lang = "C.UTF-8";
    // The terminal takes UTF-8; otherwise a byte is a character, as for a Latin-1 locale.
    bool utf8 = true;
    // The terminal answers what the program asks of it (its status, say), as most do.
    bool answers = true;
    // No home at all unless a test gives one.
    std::string home = "/nonexistent";
    // SDL's audio driver: the dummy one unless a test needs another, so that no test
    // opens the machine's sound card; empty leaves SDL to choose.
    std::string audio_driver = "dummy";
    std::vector<std::string> arguments;
    std::vector<std::string> environment;  // more NAME=value entries
    // A folder that stands for the host's whole terminfo database: the program finds the
    // entries it holds and no others, the system's folders replaced by it in a mount
    // namespace of the program's own. Empty: the system's database.
    std::string terminfo;
    // The program in a process group of its own, the terminal's foreground one, under a
    // stand-in for a shell that waits for it and ends as it ends: as a job of a shell's job
    // control, whose stop the kernel does not discard.
    bool as_job = false;
};

// A colour as the terminal was told it: a palette index or a 24-bit value, or the
// terminal's own default.
struct ShownColour {
    enum class Kind { Default, Indexed, Rgb };
    Kind kind = Kind::Default;
    std::uint32_t value = 0;
    friend bool operator==(const ShownColour&, const ShownColour&) = default;
};

struct ShownCell {
    char32_t ch = U' ';
    int width = 1;
    ShownColour fg;
    ShownColour bg;
    bool bold = false;
};

// A program in a pseudo-terminal, its output read back through libvterm as a terminal
// would show it. Every wait is bounded; nothing sleeps a fixed time.
class PtySession {
public:
    // Brix is not dumpable, so only a process with the right to trace it may read the
    // system call it waits in. A test without that right (CAP_SYS_PTRACE, as root has it)
    // starts the program in a user namespace of its own, whose root is the test's user:
    // owning the namespace gives the test the right over what runs in it. Throws, with the
    // reason, when that namespace, or the mount namespace for `terminfo`, cannot be made.
    PtySession(const std::string& program, SessionOptions options = {});
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;
    ~PtySession();

    void send(std::string_view bytes);
    // Reads what arrives within `timeout` (or less, once something came); false if nothing.
    bool pump(Millis timeout);
    // Reads until the condition holds; false when the time ran out first.
    bool wait_until(const std::function<bool()>& condition, Millis timeout = kPatience);
    bool wait_for_text(int row, int col, std::string_view utf8, Millis timeout = kPatience);
    // Reads until the program waits for input (below), then everything it wrote before.
    // Only after the screen has shown that the program took what was last sent: until
    // then it may still be in the wait it was in before.
    bool wait_until_idle(Millis timeout = kPatience);
    // Reads until nothing has arrived for `quiet`: for the benchmarks, which measure over
    // time. A test waits for the picture, or until the program is idle, instead.
    void settle(Millis quiet = Millis{100}, Millis limit = Millis{3000});

    // The screen, 1-based.
    ShownCell cell(int row, int col) const;
    std::string text_at(int row, int col, int cells) const;
    std::string row_text(int row) const;  // trailing blanks removed
    bool screen_contains(std::string_view utf8) const;
    int cursor_row() const;
    int cursor_col() const;
    // What the terminal would draw the next character with: its colours and boldness.
    ShownCell pen() const;
    bool cursor_visible() const { return m_flags.cursor_visible; }
    bool alternate_screen() const { return m_flags.alternate_screen; }
    bool mouse_reporting() const { return m_flags.mouse_reporting; }
    // A press and release of the mouse's first button on a cell, 1-based, reported to the
    // program in the form it asked for, as a terminal does: nothing while reporting is off.
    void click(int row, int col);

    // What the terminal was told to do beyond its cells.
    struct TerminalFlags {
        bool cursor_visible = true;
        bool alternate_screen = false;
        std::string title;             // the window title, as the last title sequence set it
        bool mouse_reporting = false;  // the mouse's buttons reported to the program
    };
    const std::string& title() const { return m_flags.title; }

    // Changes the terminal's size as a terminal window would.
    void resize(int rows, int cols);
    // Closes the terminal: the program sees a hang-up and the end of its input.
    void hang_up();

    // Every byte the program wrote, and the first moment (since start) each byte arrived.
    const std::string& output() const { return m_output; }
    std::chrono::steady_clock::duration since_start() const;

    // The test's end of the terminal, non-blocking: for a benchmark that waits on many
    // sessions at once before it pumps the ones with output.
    int terminal_fd() const { return m_master; }
    // The program's process (not the stand-in for the shell when it runs as a job).
    pid_t pid() const { return m_program_pid; }
    // The state letter of the program's process ('S' asleep, 'T' stopped, ...).
    char process_state() const;
    // The system call the program's main thread is in, with its first three arguments; no
    // value while it runs or once it has gone. Throws when the program may not be watched.
    struct SystemCall {
        long number = -1;
        unsigned long long arguments[3] = {};
    };
    std::optional<SystemCall> system_call() const;
    // The program is asleep waiting for input with no time limit: everything before the
    // wait is done, nothing more comes until a key, a signal or a resize, and a key sent
    // now ends that wait (one sent during a timed wait, such as a tone's, may only queue).
    bool program_waits_for_input() const;
    bool wait_until_program_waits(Millis timeout);
    // The program is asleep waiting for input until a time limit (a timed wait, a tone's).
    bool program_waits_with_a_time_limit() const;
    // The wait status once the program has ended within `timeout`.
    std::optional<int> wait_exit(Millis timeout);
    // The modes of the terminal as the program left them (and as they were before it).
    termios modes() const;
    const termios& modes_before() const { return m_modes_before; }

private:
    void feed(const char* bytes, std::size_t length);

    int m_master = -1;
    int m_slave = -1;
    pid_t m_pid = -1;
    pid_t m_program_pid = -1;
    std::optional<int> m_status;
    VTerm* m_vterm = nullptr;
    VTermScreen* m_screen = nullptr;
    TerminalFlags m_flags;
    std::string m_output;
    std::string m_unshown_tail;  // the start of a character that the next read completes
    termios m_modes_before{};
    std::chrono::steady_clock::time_point m_started;
};

// How much of `bytes` ends on a character's end: all but the start of a character that
// the next read completes. libvterm takes each write as whole and shows a character cut at
// its end as U+FFFD, so what it is given ends there.
std::size_t up_to_the_last_whole_character(std::string_view bytes);

// The text of terminal output with every control sequence and control character taken
// out: what a terminal would print as characters.
std::string printed_text(std::string_view output);

}  // namespace brix::e2e
