#include "e2e/pty_session.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <pty.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "console/cp437.h"
#include "console/utf8.h"
#include "support/child_process.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The default flag is looked at first, because libvterm sets it on top of an indexed or RGB value.
// The theme's default black thus stays distinct from a black that the program chose.
ShownColour shown_colour(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
        return {};
    }
    if (VTERM_COLOR_IS_INDEXED(&colour)) return {ShownColour::Kind::Indexed, colour.indexed.idx};
    // Packed as 0xRRGGBB: red 1, green 2, blue 3 give 0x010203.
    return {ShownColour::Kind::Rgb, static_cast<std::uint32_t>(colour.rgb.red) << 16 |
                                        static_cast<std::uint32_t>(colour.rgb.green) << 8 |
                                        colour.rgb.blue};
}

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
    auto& flags = *static_cast<PtySession::TerminalFlags*>(user);
    if (prop == VTERM_PROP_CURSORVISIBLE) flags.cursor_visible = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN) flags.alternate_screen = value->boolean != 0;
    if (prop == VTERM_PROP_TITLE && value->string != nullptr) flags.title = value->string;
    if (prop == VTERM_PROP_MOUSE) flags.mouse_reporting = value->number != VTERM_PROP_MOUSE_NONE;
    return 1;
}

void on_terminal_output(const char* bytes, std::size_t length, void* user) {
    // The terminal's answers (to a status request, say) go back to the program.
    const int master = *static_cast<int*>(user);
    [[maybe_unused]] const ssize_t written = write(master, bytes, length);
}

// In the child, on the terminal: forks the job, which returns to run the program, while
// this process stays as its shell until it ends.
void run_as_job() {
    // The pipe holds the job back until its parent has made it the foreground group. A job that
    // ran sooner could be stopped for touching the terminal from the background.
    int ready[2];
    if (pipe(ready) != 0) _exit(127);
    const pid_t job = fork();
    if (job < 0) _exit(127);
    if (job == 0) {
        setpgid(0, 0);
        // Only once it is the foreground group, as a shell starts a job.
        char byte = 0;
        [[maybe_unused]] const ssize_t got = read(ready[0], &byte, 1);
        close(ready[0]);
        close(ready[1]);
        return;
    }
    // Parent and job both set the group, as either may run first; tcsetpgrp below needs the group
    // to exist.
    setpgid(job, job);
    tcsetpgrp(STDIN_FILENO, job);
    [[maybe_unused]] const ssize_t sent = write(ready[1], "", 1);
    close(ready[0]);
    close(ready[1]);
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    // Dies of the same signal as the job, so that the test's waitpid sees the status it would have
    // seen without this process in between.
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
}

// Whether this process has the capability among its effective ones: CAP_SYS_PTRACE to
// trace any other process, CAP_SYS_ADMIN to make a mount namespace.
bool has_capability(int capability) {
    // The field is a hex mask with one bit for each capability. CAP_SYS_PTRACE is 19, so a mask of
    // 0x80000 shifted right by 19 leaves 1. An unreadable field counts as not having it.
    const std::optional<std::string> capabilities =
        testing::proc_field(testing::kThisProcess, "status", "CapEff:");
    return capabilities && (std::stoull(*capabilities, nullptr, 16) >> capability & 1U) != 0;
}

// The user and group maps of a user namespace whose root is this process's user and group.
struct NamespaceMaps {
    // For user 1000 this is "0 1000 1": inside id 0, outside id 1000, a range of one. It has to be
    // built before the namespace is entered, since geteuid gives the overflow id there until a map
    // is written.
    std::string uid_map = "0 " + std::to_string(geteuid()) + " 1";
    std::string gid_map = "0 " + std::to_string(getegid()) + " 1";
};

// In the child: enters a user namespace of its own. Empty when done, else what failed.
std::string enter_own_user_namespace(const NamespaceMaps& maps) {
    // The kernel refuses this to a process with several threads; a freshly forked child has just
    // one.
    if (unshare(CLONE_NEWUSER) != 0) {
        return std::string("unshare(CLONE_NEWUSER): ") + std::strerror(errno);
    }
    // A group map needs setgroups refused first, when its writer is no root outside.
    const std::pair<const char*, std::string_view> writes[] = {
        {"/proc/self/setgroups", "deny"},
        {"/proc/self/uid_map", maps.uid_map},
        {"/proc/self/gid_map", maps.gid_map},
    };
    for (const auto& [file, text] : writes) {
        const int fd = open(file, O_WRONLY | O_CLOEXEC);
        // The kernel takes an id map in a single write, so a short one counts as failed and is not
        // continued.
        const bool written =
            fd >= 0 && write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        // Kept before close can overwrite it.
        const int error = errno;
        if (fd >= 0) close(fd);
        if (!written) return std::string("writing ") + file + ": " + std::strerror(error);
    }
    return "";
}

// In the child: a mount namespace of its own, in which `folder` stands in place of each of
// the system's terminfo folders. Empty when done, else what failed.
std::string see_only_terminfo(const std::string& folder) {
    // Needs CAP_SYS_ADMIN, which a process without it gains by entering its own user namespace
    // first.
    if (unshare(CLONE_NEWNS) != 0) {
        return std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno);
    }
    // Nothing mounted from here on reaches the test's own namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string("making the mounts private: ") + std::strerror(errno);
    }
    for (const char* system : kSystemTerminfo) {
        // A bind mount needs an existing target, and a folder that is absent has no entries to
        // hide.
        if (access(system, F_OK) != 0) continue;
        if (mount(folder.c_str(), system, nullptr, MS_BIND, nullptr) != 0) {
            return std::string("mounting ") + folder + " on " + system + ": " +
                   std::strerror(errno);
        }
    }
    return "";
}

}  // namespace

std::size_t up_to_the_last_whole_character(std::string_view bytes) {
    Utf8Decoder decoder;
    std::size_t whole = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        // A byte that cut a character short is read again, as the start of the next.
        if (!decoder.feed(static_cast<std::uint8_t>(bytes[at])).byte_left) ++at;
        if (!decoder.pending()) whole = at;
    }
    return whole;
}

PtySession::PtySession(const std::string& program, SessionOptions options)
    : m_started(Clock::now()) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.cols);
    if (openpty(&m_master, &m_slave, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    tcgetattr(m_slave, &m_modes_before);

    std::vector<std::string> env_strings = {"TERM=" + options.term, "PATH=/usr/bin:/bin",
                                            "HOME=" + options.home};
    if (!options.lang.empty()) env_strings.push_back("LANG=" + options.lang);
    if (!options.audio_driver.empty())
        env_strings.push_back("SDL_AUDIODRIVER=" + options.audio_driver);
    env_strings.insert(env_strings.end(), options.environment.begin(), options.environment.end());
    std::vector<std::string> arg_strings = {program};
    arg_strings.insert(arg_strings.end(), options.arguments.begin(), options.arguments.end());
    std::optional<NamespaceMaps> own_namespace;
    if (!has_capability(CAP_SYS_PTRACE) ||
        (!options.terminfo.empty() && !has_capability(CAP_SYS_ADMIN))) {
        own_namespace.emplace();
    }
    // The child says here why it could not enter its namespaces; closed unread, all is well.
    int failure[2];
    if (pipe2(failure, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");

    testing::Command command;
    command.arguments = std::move(arg_strings);
    command.environment = std::move(env_strings);
    command.only_environment = true;
    // The program starts with the terminal alone, as from a shell: nothing the test runner
    // left open, which the helper closes.
    command.input = command.output = command.error = testing::kShared;
    command.prepare = [&] {
        close(failure[0]);
        std::string failed;
        if (own_namespace) {
            failed = enter_own_user_namespace(*own_namespace);
            if (!failed.empty()) {
                failed =
                    "this test has no right to trace it, which is not dumpable, and cannot "
                    "start it in a user namespace of its own: " +
                    failed;
            }
        }
        if (failed.empty() && !options.terminfo.empty()) {
            failed = see_only_terminfo(options.terminfo);
            if (!failed.empty()) failed = "its terminfo folder: " + failed;
        }
        if (!failed.empty()) {
            [[maybe_unused]] const ssize_t told = write(failure[1], failed.data(), failed.size());
            _exit(127);
        }
        close(failure[1]);
        login_tty(m_slave);
        // A program killed by a crash signal in a test leaves no core file behind.
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        // Before the stand-in for the shell is forked, which would keep open what it has,
        // the test's end of the terminal too.
        close_range(3, ~0U, 0);
        if (options.as_job) run_as_job();
    };
    try {
        m_pid = testing::start(command);
    } catch (...) {
        close(failure[0]);
        close(failure[1]);
        throw;
    }
    close(failure[1]);
    std::string failed;
    char text[256];
    for (ssize_t got; (got = read(failure[0], text, sizeof text)) != 0;) {
        if (got > 0) failed.append(text, static_cast<std::size_t>(got));
        if (got < 0 && errno != EINTR) break;
    }
    close(failure[0]);
    if (!failed.empty()) {
        waitpid(m_pid, nullptr, 0);
        close(m_master);
        close(m_slave);
        throw std::runtime_error("cannot start " + program + ": " + failed);
    }
    m_program_pid = m_pid;
    if (options.as_job) {
        // The stand-in's one child, once it has one.
        const auto until = Clock::now() + Millis{3000};
        while (m_program_pid == m_pid && Clock::now() < until) {
            std::ifstream children("/proc/" + std::to_string(m_pid) + "/task/" +
                                   std::to_string(m_pid) + "/children");
            pid_t child = 0;
            if (children >> child) {
                m_program_pid = child;
            } else {
                std::this_thread::sleep_for(Millis{1});
            }
        }
    }
    // The test keeps its end of the terminal open, so that the modes the program leaves
    // can be read after it has gone.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);

    m_vterm = vterm_new(options.rows, options.cols);
    vterm_set_utf8(m_vterm, options.utf8 ? 1 : 0);
    if (options.answers) vterm_output_set_callback(m_vterm, on_terminal_output, &m_master);
    m_screen = vterm_obtain_screen(m_vterm);
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = on_termprop;
        return c;
    }();
    vterm_screen_set_callbacks(m_screen, &callbacks, &m_flags);
    vterm_screen_enable_altscreen(m_screen, 1);
    vterm_screen_reset(m_screen, 1);
}

PtySession::~PtySession() {
    if (m_pid > 0 && !m_status) {
        if (m_program_pid != m_pid) kill(m_program_pid, SIGKILL);
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    if (m_master >= 0) close(m_master);
    if (m_slave >= 0) close(m_slave);
    if (m_vterm != nullptr) vterm_free(m_vterm);
}

void PtySession::click(int row, int col) {
    // libvterm writes the reports through its output callback, which sends them on.
    vterm_mouse_move(m_vterm, row - 1, col - 1, VTERM_MOD_NONE);
    vterm_mouse_button(m_vterm, 1, true, VTERM_MOD_NONE);
    vterm_mouse_button(m_vterm, 1, false, VTERM_MOD_NONE);
}

void PtySession::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(m_master, bytes.data(), bytes.size());
        // A full terminal buffer gives EAGAIN. Reading output meanwhile lets a program that is
        // blocked on its own writing get on and take the input; without that, both sides could
        // wait for each other.
        if (written < 0 && (errno == EINTR || errno == EAGAIN)) {
            pump(Millis{10});
            continue;
        }
        // Any other failure drops the rest silently, as after hang_up, when the descriptor is -1.
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void PtySession::feed(const char* bytes, std::size_t length) {
    m_output.append(bytes, length);
    // libvterm takes each write as whole and shows a character cut at its end as U+FFFD, so
    // where a read splits one the start of it waits for the rest: the screen is the same
    // however the program's output came in.
    m_unshown_tail.append(bytes, length);
    const std::size_t whole = up_to_the_last_whole_character(m_unshown_tail);
    vterm_input_write(m_vterm, m_unshown_tail.data(), whole);
    m_unshown_tail.erase(0, whole);
    vterm_screen_flush_damage(m_screen);
}

// Waits at most the timeout for the first bytes, then takes all there are. False means that
// nothing was read, be it from silence, an interrupted poll or a terminal that was hung up.
bool PtySession::pump(Millis timeout) {
    if (m_master < 0) return false;
    pollfd fd{m_master, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) return false;
    bool got = false;
    char buffer[8192];
    // Ends with EAGAIN, as the master is non-blocking; a blocking one would hang here once the
    // buffer was empty.
    for (;;) {
        const ssize_t n = read(m_master, buffer, sizeof buffer);
        if (n <= 0) break;
        feed(buffer, static_cast<std::size_t>(n));
        got = true;
    }
    return got;
}

// The condition is tested before any waiting and once more when time is up, so a timeout of zero
// still gives a true answer.
bool PtySession::wait_until(const std::function<bool()>& condition, Millis timeout) {
    const auto until = Clock::now() + timeout;
    while (!condition()) {
        const auto left = std::chrono::duration_cast<Millis>(until - Clock::now());
        if (left <= Millis{0}) return condition();
        // Short slices, because a condition may hang on the program's state, which can change
        // without any output to wake the poll.
        pump(std::min(left, Millis{20}));
    }
    return true;
}

// The length in bytes serves as a number of cells. It is never too small for text of single-width
// characters, and cells read beyond the text do not matter, as only the beginning is compared.
bool PtySession::wait_for_text(int row, int col, std::string_view utf8, Millis timeout) {
    return wait_until(
        [&] { return text_at(row, col, static_cast<int>(utf8.size())).starts_with(utf8); },
        timeout);
}

// Returns after a whole span of quiet without output, or at the limit if the program keeps
// writing.
void PtySession::settle(Millis quiet, Millis limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until && pump(quiet)) {
    }
}

bool PtySession::wait_until_idle(Millis timeout) {
    // The order matters: draining first would miss what the program wrote between the drain and
    // its wait.
    if (!wait_until_program_waits(timeout)) return false;
    // Whatever it wrote before the wait is in the terminal's buffer already.
    while (pump(Millis{0})) {
    }
    return true;
}

ShownCell PtySession::cell(int row, int col) const {
    VTermScreenCell raw{};
    // Rows and columns count from 1 here and from 0 in libvterm, so (1, 1) is its (0, 0).
    vterm_screen_get_cell(m_screen, VTermPos{row - 1, col - 1}, &raw);
    ShownCell cell;
    // A cell never written to holds 0 and shows as a blank.
    cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
    cell.width = static_cast<unsigned char>(raw.width);
    cell.fg = shown_colour(raw.fg, true);
    cell.bg = shown_colour(raw.bg, false);
    cell.bold = raw.attrs.bold != 0;
    return cell;
}

// The attributes that the next character would be drawn with, whatever the cells on the screen
// have.
ShownCell PtySession::pen() const {
    const VTermState* state = vterm_obtain_state(m_vterm);
    VTermValue value{};
    ShownCell pen;
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
    pen.fg = shown_colour(value.color, true);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
    pen.bg = shown_colour(value.color, false);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
    pen.bold = value.boolean != 0;
    return pen;
}

// Counts cells, not bytes, and stops at the right edge: 5 cells from column 78 of 80 give three. A
// wide character fills two cells but appears once.
std::string PtySession::text_at(int row, int col, int cells) const {
    std::string text;
    int rows = 0;
    int cols = 0;
    vterm_get_size(m_vterm, &rows, &cols);
    for (int c = col; c < col + cells && c <= cols; ++c) {
        VTermScreenCell raw{};
        vterm_screen_get_cell(m_screen, VTermPos{row - 1, c - 1}, &raw);
        if (raw.chars[0] == static_cast<std::uint32_t>(-1)) continue;  // right half of a wide one
        append_utf8(text, raw.chars[0] == 0 ? U' ' : raw.chars[0]);
    }
    return text;
}

std::string PtySession::row_text(int row) const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(m_vterm, &rows, &cols);
    std::string text = text_at(row, 1, cols);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Looks at each row by itself without its trailing blanks, so text that runs over a row's end is
// not found.
bool PtySession::screen_contains(std::string_view utf8) const {
    int rows = 0;
    int cols = 0;
    vterm_get_size(m_vterm, &rows, &cols);
    for (int row = 1; row <= rows; ++row) {
        if (row_text(row).find(utf8) != std::string::npos) return true;
    }
    return false;
}

int PtySession::cursor_row() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &pos);
    return pos.row + 1;
}

int PtySession::cursor_col() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(m_vterm), &pos);
    return pos.col + 1;
}

void PtySession::resize(int rows, int cols) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(cols);
    // The emulator and the kernel each keep a size of their own, and neither learns of a change
    // from the other.
    vterm_set_size(m_vterm, rows, cols);
    // The kernel tells the program's process group with SIGWINCH.
    ioctl(m_master, TIOCSWINSZ, &size);
}

// Closing the master makes the kernel hang up the session with SIGHUP. The -1 makes pump return at
// once and keeps the destructor from closing a descriptor twice.
void PtySession::hang_up() {
    if (m_master >= 0) close(m_master);
    m_master = -1;
    if (m_slave >= 0) close(m_slave);
    m_slave = -1;
}

std::chrono::steady_clock::duration PtySession::since_start() const {
    return Clock::now() - m_started;
}

// Gives the raw wait status, not the exit code: a program that exits with 2 gives 512, to be read
// with WEXITSTATUS. It is stored because a child can be reaped only once. Empty when the time runs
// out.
std::optional<int> PtySession::wait_exit(Millis timeout) {
    if (m_status) return m_status;
    const auto until = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_status = status;
            // All it wrote is in the terminal's buffer by now.
            while (pump(Millis{0})) {
            }
            return m_status;
        }
        if (Clock::now() >= until) return std::nullopt;
        // Reading on keeps the program from blocking on a full terminal before it can exit. After
        // hang_up pump no longer waits, so the sleep stops this loop from spinning.
        if (!pump(Millis{5}) && m_master < 0) std::this_thread::sleep_for(Millis{2});
    }
}

char PtySession::process_state() const {
    return testing::process_state(m_program_pid);
}

std::optional<PtySession::SystemCall> PtySession::system_call() const {
    // "number arg1 ... arg6 sp pc", the number in decimal and the rest in hex; "running" while
    // it runs, "-1 sp pc" when it is stopped outside a system call.
    const std::string path = testing::proc_path(m_program_pid, "syscall");
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char text[256];
    const ssize_t got = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
    const int error = errno;
    if (fd >= 0) close(fd);
    if (got < 0) {
        // The process is gone, which is an answer. Other errors throw, as they would otherwise
        // look like a program that never waits and end in a puzzling timeout.
        if (error == ENOENT || error == ESRCH) return std::nullopt;
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(error) +
                                 "; the program is not dumpable, and this test may not trace it");
    }
    text[got] = '\0';
    SystemCall call;
    // "running" yields no number and so no call; "-1" is kept as a number, which matches no system
    // call.
    if (std::sscanf(text, "%ld %llx %llx %llx", &call.number, &call.arguments[0],
                    &call.arguments[1], &call.arguments[2]) < 1) {
        return std::nullopt;
    }
    return call;
}

bool PtySession::program_waits_for_input() const {
    // ppoll's timeout is its third argument: no timespec, no limit; poll's is a count.
    const std::optional<SystemCall> call = system_call();
    if (!call) return false;
    if (call->number == SYS_ppoll) return call->arguments[2] == 0;
#ifdef SYS_poll
    // The register is shown in full width, but poll's timeout is an int: 0xffffffff has to become
    // -1 to be seen as no limit. Some architectures have no poll call, hence the condition around
    // it.
    if (call->number == SYS_poll) return static_cast<int>(call->arguments[2]) < 0;
#endif
    return false;
}

bool PtySession::program_waits_with_a_time_limit() const {
    const std::optional<SystemCall> call = system_call();
    return call && call->number == SYS_ppoll && call->arguments[2] != 0;
}

bool PtySession::wait_until_program_waits(Millis timeout) {
    return wait_until([&] { return program_waits_for_input(); }, timeout);
}

// Read through the slave that the test keeps open, so it also works after the program has ended,
// but not after hang_up.
termios PtySession::modes() const {
    termios modes{};
    tcgetattr(m_slave, &modes);
    return modes;
}

// Drops escape sequences and control characters and keeps the rest, UTF-8 bytes included:
// "\x1b[31mA\b" gives "A". Cursor moves leave no trace, so texts from different places on the
// screen run together.
std::string printed_text(std::string_view output) {
    std::string text;
    std::size_t i = 0;
    while (i < output.size()) {
        const auto c = static_cast<unsigned char>(output[i]);
        if (c == 0x1B && i + 1 < output.size()) {
            const char kind = output[i + 1];
            i += 2;
            if (kind == '[') {
                while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E)) ++i;
                // Steps over the final byte, which ended the loop, such as the "m" of a colour.
                ++i;
            } else if (kind == ']' || kind == 'P' || kind == '_' || kind == '^') {
                while (i < output.size() && output[i] != '\a' &&
                       !(output[i] == 0x1B && i + 1 < output.size() && output[i + 1] == '\\')) {
                    ++i;
                }
                // The closing mark is one byte for BEL and two for escape and backslash. A string
                // cut off by the end of the output has none.
                if (i < output.size()) i += output[i] == '\a' ? 1 : 2;
            } else if (kind == '(' || kind == ')' || kind == '#' || kind == '%') {
                // These sequences have one more byte, as in "\x1b(B", which would otherwise be
                // taken for a printed "B".
                ++i;
            }
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            ++i;
            continue;
        }
        text += static_cast<char>(c);
        ++i;
    }
    return text;
}

}  // namespace brix::e2e
