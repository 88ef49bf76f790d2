#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/flood.h"
#include "e2e/whole_picture.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

bool mid_line(PtySession& s) {
    if (!at_desktop_prompt(s)) return false;
    s.send("ab");
    return s.wait_for_text(2, 78, "ab") && s.wait_until_idle();
}

// At the login box, with more of a flood waiting than the program has read: a writer that
// fills the terminal and finds it full.
bool mid_flood(PtySession& s) {
    if (!s.wait_until_idle()) return false;
    const std::string bytes = random_flood(std::size_t{1} << 20, 7);
    std::string_view left = bytes;
    for (;;) {
        const ssize_t written = write(s.terminal_fd(), left.data(), left.size());
        if (written <= 0) return errno == EAGAIN;
        left.remove_prefix(static_cast<std::size_t>(written));
        if (left.empty()) return false;
    }
}

// The processes of a session (the program leads its own, made for it by the terminal).
std::vector<pid_t> processes_in_session(pid_t session) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::string line =
            testing::proc_file(static_cast<pid_t>(std::stol(name)), "stat").value_or("");
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        // After the name: state, parent, process group, session.
        std::istringstream fields(line.substr(close + 2));
        char state = 0;
        long parent = 0;
        long group = 0;
        long sid = 0;
        if (fields >> state >> parent >> group >> sid && sid == session) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    return found;
}

struct Place {
    const char* name;
    std::function<bool(PtySession&)> reach;
    friend std::ostream& operator<<(std::ostream& os, const Place& p) { return os << p.name; }
};

class ClosedTerminal : public ::testing::TestWithParam<Place> {};

// The terminal window closed: the program ends at once, and nothing of it stays behind.
TEST_P(ClosedTerminal, EndsTheProgramWithNothingLeftBehind) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(GetParam().reach(s));
    const pid_t program = s.pid();
    s.hang_up();
    ASSERT_TRUE(s.wait_exit(kPatience)) << "still running after the terminal closed";
    EXPECT_EQ(processes_in_session(program), std::vector<pid_t>{});
}

INSTANTIATE_TEST_SUITE_P(Places, ClosedTerminal,
                         ::testing::Values(Place{"mid_line", mid_line}, Place{"clock", in_clock},
                                           Place{"mid_flood", mid_flood}),
                         [](const auto& info) { return std::string(info.param.name); });

struct Size {
    int rows;
    int cols;
};

// Sizes a window passes through while it is dragged, too small ones among them.
constexpr Size kStormSizes[] = {{31, 81},  {40, 100}, {29, 80}, {30, 79}, {24, 80},
                                {50, 132}, {30, 80},  {12, 40}, {33, 90}};

TEST(RoughTerminal, AResizeStormWhileTypingLosesNoKey) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    Picture expected = Picture::of(s);
    const std::string typed = "Valdemar the 2nd";
    std::size_t sent = 0;
    for (int i = 0; i < 600; ++i) {
        const Size size = kStormSizes[i % std::size(kStormSizes)];
        s.resize(size.rows, size.cols);
        if (i % 30 == 0 && sent < typed.size()) s.send(typed.substr(sent++, 1));
        if (i % 10 == 0) s.pump(Millis{0});
    }
    s.send(typed.substr(sent));
    s.resize(30, 80);
    expected.echo(7, 40, typed, 0, 'e');
    EXPECT_TRUE(s.wait_until([&] { return expected.differences(s, {}).empty(); }))
        << expected.differences(s, {});
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(expected.differences(s, {}), "");
    EXPECT_EQ(s.cursor_row(), 7);
    EXPECT_EQ(s.cursor_col(), 40 + static_cast<int>(typed.size()));
    EXPECT_TRUE(s.cursor_visible());
}

// The system call the program's main thread is in, or -1 while it runs.
long system_call(const PtySession& s) {
    const std::optional<PtySession::SystemCall> call = s.system_call();
    return call ? call->number : -1;
}

TEST(RoughTerminal, OutputBlockedForSecondsLosesNothing) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(at_desktop_prompt(s));
    // Every resize draws the whole desktop again; nobody reads it, and the terminal's
    // buffer fills until the program waits in its write.
    int resizes = 0;
    const bool blocked = [&] {
        for (; resizes < 200; ++resizes) {
            s.resize(resizes % 2 == 0 ? 31 : 30, 80);
            for (int look = 0; look < 50; ++look) {
                if (system_call(s) == SYS_write) return true;
                if (s.program_waits_for_input()) break;
                std::this_thread::sleep_for(Millis{1});
            }
        }
        return false;
    }();
    ASSERT_TRUE(blocked) << resizes << " redraws went out unread";
    // Keys typed meanwhile wait in the terminal.
    s.send("xyz");
    s.resize(30, 80);
    // Held for two seconds: the program sleeps in its write all along, it does not spin.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        ASSERT_EQ(system_call(s), SYS_write);
        ASSERT_EQ(s.process_state(), 'S');
        std::this_thread::sleep_for(Millis{50});
    }
    EXPECT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, "xyz").empty(); }, Millis{10000}))
        << not_the_desktop_with(s, "xyz");
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(not_the_desktop_with(s, "xyz"), "");
    EXPECT_EQ(s.cursor_row(), testing::kDesktopInputRow);
    EXPECT_EQ(s.cursor_col(), 80);  // after the last column, shown at the edge
}

}  // namespace
}  // namespace brix::e2e
