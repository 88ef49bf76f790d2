#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include "ssh/processes.h"
#include "ssh/ssh_host.h"

// A client stopped at the Clock over make serve-ssh's sshd, a test of a minute and more.
namespace brix::ssh {
namespace {

// Stopped, the client reads nothing more, and sshd takes the Clock's few bytes a second into
// buffers that would hold hours of them, never silent long enough for its keep-alives: brix
// itself finds its status requests unanswered, and ends.
TEST(StoppedClient, AtTheClockEndsItsBrixWithinNinetySeconds) {
    SSH_HOST_OR_SKIP(host, test_folder("stopped"));
    PtySession s = ssh_client(host);
    ASSERT_TRUE(guest_in_clock(s)) << s.row_text(2) << s.row_text(9) << host.log();
    const std::vector<pid_t> found = host.brix_processes();
    ASSERT_EQ(found.size(), 1U);
    const pid_t brix = found.front();

    kill(s.pid(), SIGSTOP);
    const auto stopped = std::chrono::steady_clock::now();
    while (!gone(brix) && std::chrono::steady_clock::now() - stopped < std::chrono::seconds(90)) {
        std::this_thread::sleep_for(Millis{200});
    }
    kill(s.pid(), SIGCONT);
    EXPECT_TRUE(gone(brix)) << "brix still serves a client stopped 90 s ago";
}

}  // namespace
}  // namespace brix::ssh
