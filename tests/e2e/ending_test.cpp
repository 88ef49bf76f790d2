#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/sound_server.h"
#include "e2e/terminfo_folder.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

constexpr Millis kEndWithin{3000};

// The login box is still readable on the normal screen after the program has gone, but
// for the rows that the login wrote in.
void expect_login_box_left_on_screen(const PtySession& s, const std::vector<int>& written) {
    EXPECT_FALSE(s.alternate_screen());
    EXPECT_EQ(not_the_login_box(s, written), "");
}

TEST(Ending, BreakLeavesARestoredTerminalAndThePicture) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "ab\x03"));
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    expect_login_box_left_on_screen(s, {7});
    EXPECT_EQ(s.text_at(8, 1, 7), "*Break*");
    // The shell's prompt comes below the picture.
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.cursor_row(), 15);
}

TEST(Ending, RejectedLoginLeavesItsAnswerVisible) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "Vald\r"));
    ASSERT_TRUE(type_line_at(s, 8, 40, "Leader\r"));
    ASSERT_TRUE(type_line_at(s, 9, 40, "qwzyj\r"));
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    expect_login_box_left_on_screen(s, {7, 8, 12});
    EXPECT_EQ(s.text_at(12, 35, 16), "Wrong User Info!");
    EXPECT_EQ(colour_digits(s, 12, 35, 16), "ccccc.cccc.ccccc");
    EXPECT_EQ(printed_text(s.output()).find("qwzyj"), std::string::npos);
}

class EndingSignal : public ::testing::TestWithParam<int> {};

TEST_P(EndingSignal, RestoresTheTerminalAndDiesOfTheSignal) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "Va"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "Va"));
    kill(s.pid(), GetParam());
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    expect_login_box_left_on_screen(s, {7});
    EXPECT_EQ(s.text_at(7, 40, 2), "Va");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

class CrashSignal : public ::testing::TestWithParam<int> {};

TEST_P(CrashSignal, CrashStillRestoresTheTerminal) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    kill(s.pid(), GetParam());
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == GetParam()) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, CrashSignal, ::testing::Values(SIGSEGV, SIGABRT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// The threads of a process, the main one included.
long thread_count(pid_t pid) {
    return testing::status_number(pid, "Threads").value_or(-1);
}

TEST(Ending, NothingALibraryPrintsReachesTheScreen) {
    // ALSA asked for a device it has never heard of complains on standard error on every
    // machine, sound card or none, as the speaker is opened and again as it is given up.
    SessionOptions options;
    options.audio_driver = "alsa";
    options.environment = {"AUDIODEV=brix-no-such-device"};
    constexpr std::string_view kComplaint = "Unknown PCM brix-no-such-device";
    {
        PtySession probe(sound_probe_program(), options);
        ASSERT_TRUE(probe.wait_exit(kEndWithin));
        ASSERT_NE(printed_text(probe.output()).find(kComplaint), std::string::npos)
            << "the sound library kept quiet: " << printed_text(probe.output());
    }

    Brix brix(options);
    ASSERT_TRUE(brix.started);
    // The speaker is opened on a thread of its own once the first picture is out; when
    // the program is down to its main thread, the opening and its complaints are over.
    // (Asleep in its wait, the main thread has started the opener already.)
    ASSERT_TRUE(brix.session.wait_until([&] {
        return brix.session.program_waits_for_input() && thread_count(brix.session.pid()) == 1;
    })) << thread_count(brix.session.pid())
        << " threads";
    brix.session.send("\x03");
    ASSERT_TRUE(brix.session.wait_exit(kEndWithin));
    EXPECT_EQ(printed_text(brix.session.output()).find("ALSA"), std::string::npos);
    EXPECT_EQ(printed_text(brix.session.output()).find(kComplaint), std::string::npos);
    EXPECT_FALSE(brix.session.screen_contains("ALSA"));
    EXPECT_EQ(brix.session.text_at(3, 33, 17), "Kalvorn Inc. Brix");
}

TEST(Ending, ASoundServerThatNeverAnswersCannotHoldTheTerminal) {
    SilentSoundServer server;
    ASSERT_TRUE(server.listening());
    SessionOptions options;
    options.audio_driver = "pulseaudio";
    options.environment = {"PULSE_SERVER=" + server.address()};
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    kill(s.pid(), SIGTERM);
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status) << "still running while the sound server keeps silent";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    expect_login_box_left_on_screen(s, {});
}

// The sanitizers' runtime opens files of its own (to report, it reads /proc/self/maps),
// so a program built with them cannot be starved of descriptors and still behave.
#ifdef BRIX_SANITIZED
#define SKIP_WITHOUT_DESCRIPTORS_UNDER_SANITIZERS() \
    GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own"
#else
#define SKIP_WITHOUT_DESCRIPTORS_UNDER_SANITIZERS() (void)0
#endif

TEST(Ending, NoRoomForTheSignalPipeIsOneClearLine) {
    SKIP_WITHOUT_DESCRIPTORS_UNDER_SANITIZERS();
    SessionOptions options;
    options.arguments = {"-c", std::string("ulimit -n 4; exec ") + brix_program()};
    PtySession s("/bin/sh", options);
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    EXPECT_EQ(s.row_text(1).rfind("brix: cannot make a pipe for the signal handlers: ", 0), 0U)
        << s.row_text(1);
}

TEST(Ending, AFailingInputWaitEndsTheProgramInsteadOfSpinning) {
    SKIP_WITHOUT_DESCRIPTORS_UNDER_SANITIZERS();
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    // Two descriptors to wait on, with room for one: the wait fails with EINVAL.
    const rlimit one{1, 1};
    ASSERT_EQ(prlimit(s.pid(), RLIMIT_NOFILE, &one, nullptr), 0);
    s.send("V");
    const std::optional<int> status = s.wait_exit(kEndWithin);
    ASSERT_TRUE(status) << "still running after its input wait failed";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
    // The message goes to standard error, which cannot be given back under this limit
    // (dup2 too needs room for descriptor 2); the pipe test above shows a message.
}

TEST(Ending, HangUpEndsAtOnce) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    brix.session.hang_up();
    const std::optional<int> status = brix.session.wait_exit(kPatience);
    ASSERT_TRUE(status) << "still running after the terminal went away";
}

TEST(Ending, UnusableTerminalTypesAreRefusedWithOneLine) {
    // An unknown type is shown as xterm-256color or xterm where the host has either; on a
    // host with no entry at all it is refused.
    const TerminfoFolder no_entries;
    const struct {
        const char* term;
        std::string terminfo;
    } types[] = {{"dumb", ""}, {"", ""}, {"no-such-terminal", no_entries.path()}};
    for (const auto& [term, terminfo] : types) {
        SessionOptions options;
        options.term = term;
        options.terminfo = terminfo;
        PtySession s(brix_program(), options);
        const std::optional<int> status = s.wait_exit(kEndWithin);
        ASSERT_TRUE(status) << term;
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 2) << term << " " << *status;
        EXPECT_EQ(terminal_not_restored(s), "") << term;
        EXPECT_EQ(s.row_text(1).rfind("brix: ", 0), 0U) << term << ": " << s.row_text(1);
        EXPECT_EQ(s.row_text(2), "") << term;
    }
}

}  // namespace
}  // namespace brix::e2e
