#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "e2e/brix_places.h"
#include "e2e/brix_session.h"
#include "ssh/ssh_host.h"
#include "support/proc_files.h"

// make serve-ssh's server, reached with the ssh client in a terminal: each session is one
// brix, which lives exactly as long as its connection.
namespace brix::ssh {
namespace {

// The one brix of the host's one session.
std::optional<pid_t> session_brix(const SshHost& host) {
    const std::vector<pid_t> found = host.brix_processes();
    if (found.size() != 1) return std::nullopt;
    return found.front();
}

// The session's brix and every process of the host's sessions have gone.
bool session_ended(PtySession& client, const SshHost& host, pid_t brix) {
    return client.wait_until([&] { return gone(brix) && host.session_processes().empty(); });
}

TEST(ServeSsh, ShowsTheLoginBoxAndTakesAGuestToTheClock) {
    SSH_HOST_OR_SKIP(host, test_folder("login"));
    PtySession s = ssh_client(host);
    ASSERT_TRUE(login_box_arrives(s)) << s.row_text(1) << host.log();
    // Drawn whole in the client's terminal type and colours.
    EXPECT_EQ(e2e::not_the_login_box(s), "");
    EXPECT_TRUE(session_brix(host)) << host.brix_processes().size();

    ASSERT_TRUE(guest_at_desktop(s)) << s.row_text(2) << s.row_text(4);
    // The guest's desktop: no members' icons.
    EXPECT_TRUE(s.screen_contains("Applications"));
    EXPECT_FALSE(s.screen_contains("Top secret"));
    EXPECT_FALSE(s.screen_contains("Data Base"));

    ASSERT_TRUE(open_clock(s)) << s.row_text(9);
    // Its seconds go on turning, each shown as it comes.
    for (int turn = 1; turn <= 2; ++turn) {
        const std::string shown = clock_time(s);
        EXPECT_TRUE(s.wait_until([&] { return clock_time(s) != shown; }, Millis{2500}))
            << "turn " << turn << ": " << shown;
    }
}

// In the session, Ctrl+Z gives the terminal back as for a shell, but brix is no job of a
// shell there: nothing could continue it, so the stop is left out and the picture comes
// back at once.
TEST(ServeSsh, CtrlZDoesNotStopTheSession) {
    SSH_HOST_OR_SKIP(host, test_folder("suspend"));
    PtySession s = ssh_client(host);
    ASSERT_TRUE(guest_in_clock(s)) << s.row_text(2) << s.row_text(9);
    const std::optional<pid_t> brix = session_brix(host);
    ASSERT_TRUE(brix);

    const std::size_t before = s.output().size();
    s.send("\x1a");
    // Off the alternate screen and on it again, the Clock drawn anew.
    ASSERT_TRUE(s.wait_until([&] {
        const std::string after = s.output().substr(before);
        const std::size_t left = after.find("\x1b[?1049l");
        return left != std::string::npos && after.find("\x1b[?1049h", left) != std::string::npos &&
               s.alternate_screen() && s.text_at(9, 19, 34) == "Hold ALT press 1 then B to go back";
    })) << s.row_text(9);
    EXPECT_NE(testing::process_state(*brix), 'T');
    const std::string shown = clock_time(s);
    EXPECT_TRUE(s.wait_until([&] { return clock_time(s) != shown; }, Millis{2500})) << shown;
    // And it answers: Alt+1 ends the Clock at its prompt.
    s.send(
        "\x1b"
        "1");
    EXPECT_TRUE(s.wait_until([&] {
        return s.text_at(2, 68, 10) == "Command:? " && s.cursor_row() == 2 && s.cursor_col() == 78;
    })) << s.row_text(2);
    EXPECT_NE(testing::process_state(*brix), 'T');
}

// Ctrl+C ends brix with "*Break*", and with it the connection: the client ends as brix
// did, and nothing of the session stays on the host.
TEST(ServeSsh, CtrlCEndsBrixAndTheConnection) {
    SSH_HOST_OR_SKIP(host, test_folder("break"));
    PtySession s = ssh_client(host);
    ASSERT_TRUE(login_box_arrives(s)) << host.log();
    const std::optional<pid_t> brix = session_brix(host);
    ASSERT_TRUE(brix);
    ASSERT_TRUE(e2e::type_line_at(s, 7, 40, "ab\x03"));
    const std::optional<int> status = s.wait_exit(kPatience);
    ASSERT_TRUE(status) << "the client still runs";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(s.text_at(8, 1, 7), "*Break*");
    EXPECT_TRUE(session_ended(s, host, *brix)) << host.session_processes().size();
}

// A client that vanishes mid-line, killed: sshd sees the connection close and hangs up
// brix's terminal, and brix ends at once, not when the keep-alives give up on the client
// (sshd logs that as a timeout, ten seconds on).
TEST(ServeSsh, KilledClientEndsBrixByTheHangUp) {
    SSH_HOST_OR_SKIP(host, test_folder("killed"));
    PtySession s = ssh_client(host);
    ASSERT_TRUE(login_box_arrives(s)) << host.log();
    ASSERT_TRUE(e2e::type_line_at(s, 7, 40, "Va"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "Va"));
    const std::optional<pid_t> brix = session_brix(host);
    ASSERT_TRUE(brix);

    kill(s.pid(), SIGKILL);
    EXPECT_TRUE(s.wait_until([&] { return gone(*brix); }, kPatience))
        << "brix still runs after its client was killed";
    EXPECT_TRUE(session_ended(s, host, *brix)) << host.session_processes().size();
    EXPECT_EQ(host.log().find("Timeout, client not responding"), std::string::npos)
        << "the session ended by the keep-alives, not by the hang-up: " << host.log();
}

}  // namespace
}  // namespace brix::ssh
