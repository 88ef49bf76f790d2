// Sessions that end with no one at the far end, each test a minute long or more: the idle
// limit, and over SSH a client that stops reading.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

const std::string over_ssh = "SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22";

// Reads the program's output for `span`, so that it goes on as a user's terminal lets it.
void watch(PtySession& s, Clock::duration span) {
    const auto until = Clock::now() + span;
    while (Clock::now() < until) s.pump(Millis{50});
}

// Whether the program ends within `span` while nobody reads its output: its process is
// looked at, its terminal left alone.
bool ends_unread(const PtySession& s, Clock::duration span) {
    const auto until = Clock::now() + span;
    for (; Clock::now() < until; std::this_thread::sleep_for(Millis{200})) {
        const char state = s.process_state();
        if (state == 'Z' || state == 'X' || state == '?') return true;
    }
    return false;
}

// With a limit of one minute, a session ends a minute after the last key, and not before
// it; the terminal is the user's again, and the user is told.
TEST(IdleLimit, EndsTheSessionAMinuteAfterTheLastKey) {
    SessionOptions options;
    options.environment = {"BRIX_IDLE_MINUTES=1"};
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    watch(s, seconds(20));
    s.send("V");
    ASSERT_TRUE(s.wait_for_text(7, 40, "V"));
    const auto typed = Clock::now();
    watch(s, seconds(45));
    ASSERT_FALSE(s.wait_exit(Millis{0})) << "ended within a minute of a key";
    const std::optional<int> status =
        s.wait_exit(std::chrono::duration_cast<Millis>(seconds(75) - (Clock::now() - typed)));
    ASSERT_TRUE(status) << "still running 75 s after the last key";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    EXPECT_NE(s.output().find("brix: no key for 1 minute: the session has ended"),
              std::string::npos);
}

// A client stopped at the Clock: sshd takes the Clock's few bytes a second into buffers
// that would hold them for hours, so only the terminal's unanswered status request shows
// that nobody reads. Over SSH the session ends as at a hang-up; in a terminal of this
// machine the same silence is a user who looks away, and the Clock goes on.
TEST(StoppedReader, AtTheClockEndsASessionOverSshAlone) {
    SessionOptions remote_options;
    remote_options.environment = {over_ssh};
    Brix remote(remote_options);
    Brix local;
    ASSERT_TRUE(remote.started && local.started);
    ASSERT_TRUE(in_clock(remote.session) && in_clock(local.session));
    watch(remote.session, seconds(2));
    EXPECT_TRUE(ends_unread(remote.session, seconds(90))) << "served for 90 s unread";
    const std::optional<int> status = remote.session.wait_exit(kPatience);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
    EXPECT_EQ(local.session.process_state(), 'S');
}

// A client that stops reading while its terminal is filled: the program waits in its write
// until the stall limit, then ends as at a hang-up, also for a terminal that never answers
// a status request.
TEST(StoppedReader, WithItsTerminalFullEndsASessionOverSsh) {
    SessionOptions options;
    options.environment = {over_ssh};
    options.answers = false;
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(at_desktop_prompt(s));
    // Every resize draws the whole desktop again, until the terminal takes no more and the
    // program waits for room in it: a wait with a time limit, which no wait for input at the
    // desktop's prompt has.
    const auto waits_for_room = [&] { return s.program_waits_with_a_time_limit(); };
    bool blocked = false;
    for (int resizes = 0; resizes < 400 && !blocked; ++resizes) {
        s.resize(resizes % 2 == 0 ? 31 : 30, 80);
        const auto until = Clock::now() + seconds(1);
        while (Clock::now() < until && !(blocked = waits_for_room()) &&
               !s.program_waits_for_input()) {
            std::this_thread::sleep_for(Millis{1});
        }
    }
    ASSERT_TRUE(blocked) << "the terminal took every redraw";
    EXPECT_TRUE(ends_unread(s, seconds(90))) << "waited in its write for 90 s";
    const std::optional<int> status = s.wait_exit(kPatience);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP) << *status;
}

}  // namespace
}  // namespace brix::e2e
