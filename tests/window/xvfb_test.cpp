#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pixels/console_font.h"
#include "support/system_run.h"
#include "window/png_file.h"
#include "window/window_picture.h"
#include "window/xwd_image.h"

// build/brix-window on an X server of its own (Xvfb), typed at with xdotool's synthesized
// keys and looked at through xwd's window dumps.

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::shows_picture;

constexpr auto kPatience = 10s;

std::optional<std::filesystem::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return std::nullopt;
}

// A child process: the program and its arguments, with the environment added to ours;
// its standard output to `out_fd` when one is given, its standard error kept.
pid_t start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            int out_fd = -1, int keep_fd = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (out_fd >= 0) dup2(out_fd, STDOUT_FILENO);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    if (out_fd < 0) dup2(null, STDOUT_FILENO);
    for (int fd = 3; fd < 256; ++fd) {
        if (fd != keep_fd) close(fd);
    }
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    std::vector<char*> argv;
    argv.reserve(command.size() + 1);
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

struct Finished {
    int status = -1;
    std::string out;
};

// Runs a command to its end and takes what it writes.
Finished run(const std::vector<std::string>& command, const std::vector<std::string>& environment) {
    int out[2];
    if (pipe(out) != 0) return {};
    const pid_t pid = start(command, environment, out[1]);
    close(out[1]);
    Finished finished;
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        finished.out.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    waitpid(pid, &finished.status, 0);
    return finished;
}

// Waits for a child to end, `limit` at most; its status, or nothing when it has not ended.
std::optional<int> wait_for_end(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(10ms);
    }
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    if (!wait_for_end(pid, 2000ms)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

// An X server on a display number of its own choosing, without a screen of its own.
class XServer {
public:
    explicit XServer(const std::filesystem::path& xvfb) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = start({xvfb.string(), "-displayfd", std::to_string(ready[1]), "-screen", "0",
                       "1600x1200x24", "-nolisten", "tcp"},
                      {}, -1, ready[1]);
        close(ready[1]);
        pollfd wait{ready[0], POLLIN, 0};
        std::string number;
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
        close(ready[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer() { stop(m_pid); }

    // Empty when the server did not start.
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The sanitizers' options of this test, and the preloaded clock coming before their runtime.
std::string asan_options() {
    const char* inherited = std::getenv("ASAN_OPTIONS");
    return "ASAN_OPTIONS=" + std::string(inherited != nullptr ? inherited : "") +
           ":verify_asan_link_order=0";
}

class WindowOnX : public ::testing::Test {
protected:
    void SetUp() override {
        const std::optional<std::filesystem::path> xvfb = find_program("Xvfb");
        ASSERT_TRUE(xvfb) << "Xvfb is not installed (Debian's xvfb)";
        const std::optional<std::filesystem::path> xdotool = find_program("xdotool");
        const std::optional<std::filesystem::path> xwd = find_program("xwd");
        ASSERT_TRUE(xdotool) << "xdotool is not installed (Debian's xdotool)";
        ASSERT_TRUE(xwd) << "xwd is not installed (Debian's x11-apps)";
        m_xdotool = xdotool->string();
        m_xwd = xwd->string();
        m_server.emplace(*xvfb);
        ASSERT_FALSE(m_server->display().empty()) << "Xvfb did not start";
        m_display = "DISPLAY=" + m_server->display();
    }
    void TearDown() override {
        stop(m_window_program);
        m_server.reset();
    }

    // brix-window on the server, its wall clock standing at 09:05:30 on 5 March 2024.
    void start_window() {
        m_window_program =
            start({BRIX_WINDOW_PROGRAM},
                  {m_display, "SDL_AUDIODRIVER=dummy", "TZ=UTC",
                   std::string("LD_PRELOAD=") + FAKETIME_LIBRARY, "FAKETIME=2024-03-05 09:05:30",
                   "FAKETIME_DONT_FAKE_MONOTONIC=1", asan_options()});
    }

    Finished xdotool(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), m_xdotool);
        return run(arguments, {m_display});
    }

    // The window's id, once it is shown: while SDL chooses its renderer it opens and
    // destroys unmapped windows of the same name.
    std::string window_id() {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            const Finished found =
                xdotool({"search", "--onlyvisible", "--name", "^Kalvorn Inc. Brix$"});
            if (found.status == 0 && !found.out.empty())
                return found.out.substr(0, found.out.find('\n'));
            std::this_thread::sleep_for(50ms);
        }
        return {};
    }

    std::optional<WindowPixels> dump(const std::string& window) {
        const Finished dumped = run({m_xwd, "-silent", "-id", window}, {m_display});
        if (dumped.status != 0) return std::nullopt;
        return testing::parse_xwd(
            std::span(reinterpret_cast<const std::uint8_t*>(dumped.out.data()), dumped.out.size()));
    }

    // Dumps the window until it shows the picture, or until patience runs out; the last dump.
    std::optional<WindowPixels> dump_until_shown(const std::string& window,
                                                 const PixelPicture& picture,
                                                 std::chrono::milliseconds limit = kPatience) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::optional<WindowPixels> shown;
        do {
            shown = dump(window);
            if (shown && shows_picture(*shown, picture)) break;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < until);
        return shown;
    }

    pid_t m_window_program = -1;

private:
    std::optional<XServer> m_server;
    std::string m_display;
    std::string m_xdotool;
    std::string m_xwd;
};

TEST_F(WindowOnX, TheLeaderLogsInWithTypedKeysAndSeesTheDesktopAtEveryScale) {
    // The member desktop as the system draws it after the same keys. Its key at
    // "APPROVED!" comes a second into the wait, while the window's clock stands still.
    testing::SystemRun expected_run({2024, 3, 5, 9, 5, 29});
    testing::at_member_desktop(expected_run, "\x1b");
    ASSERT_EQ(expected_run.run(), testing::SystemRun::Outcome::Waiting);
    PixelPicture desktop(find_console_font(16).font, find_console_font(8).font);
    desktop.update(expected_run.grid());

    start_window();
    const std::string window = window_id();
    ASSERT_FALSE(window.empty()) << "no window named Kalvorn Inc. Brix";
    ASSERT_EQ(xdotool({"windowfocus", "--sync", window}).status, 0);
    for (const char* field : {"Vald", "Leader", "vortex"}) {
        ASSERT_EQ(xdotool({"type", "--delay", "20", field}).status, 0);
        ASSERT_EQ(xdotool({"key", "Return"}).status, 0);
    }
    // Escape ends the wait at "APPROVED!" once it has begun, and then empties the
    // desktop's command line: pressed until the desktop shows.
    std::optional<WindowPixels> shown;
    for (int press = 0; press < 10; ++press) {
        ASSERT_EQ(xdotool({"key", "Escape"}).status, 0);
        shown = dump_until_shown(window, desktop, 1000ms);
        if (shown && shows_picture(*shown, desktop)) break;
    }
    ASSERT_TRUE(shown) << "xwd could not dump the window";
    EXPECT_TRUE(shows_picture(*shown, desktop));
    EXPECT_TRUE(testing::write_png("window-desktop.png", *shown));

    // Larger: twice the size, with black bars; smaller than the picture: its middle.
    for (const auto& [width, height] :
         {std::pair{1400, 1000}, std::pair{1000, 700}, std::pair{500, 300}}) {
        ASSERT_EQ(
            xdotool({"windowsize", "--sync", window, std::to_string(width), std::to_string(height)})
                .status,
            0);
        shown = dump_until_shown(window, desktop);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->width, width);
        EXPECT_TRUE(shows_picture(*shown, desktop)) << width << "x" << height;
    }

    // SIGTERM, which SDL turns into the quit event of a window manager's close, ends the
    // program as the system's end does.
    kill(m_window_program, SIGTERM);
    const std::optional<int> status = wait_for_end(m_window_program, 5000ms);
    ASSERT_TRUE(status) << "brix-window goes on after SIGTERM";
    m_window_program = -1;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
}

}  // namespace
}  // namespace brix
