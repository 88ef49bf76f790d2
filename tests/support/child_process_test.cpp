/*
 * Checks start, run, wait_for and stop against real programs, mostly small /bin/sh scripts whose
 * output or wait status shows what reached them. Tests that change the test process itself, by
 * settings or open descriptors, undo that at their end.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace brix::testing {
namespace {

using namespace std::chrono_literals;

Command shell(const std::string& script) {
    Command command;
    command.arguments = {"/bin/sh", "-c", script};
    return command;
}

TEST(ChildProcess, RunTakesTheOutputAndTheErrorApartAndTheStatus) {
    const Finished finished = run(shell("echo out; echo err >&2; exit 3"), 10s);
    EXPECT_EQ(finished.out, "out\n");
    EXPECT_EQ(finished.err, "err\n");
    ASSERT_TRUE(WIFEXITED(finished.status));
    EXPECT_EQ(WEXITSTATUS(finished.status), 3);
}

TEST(ChildProcess, ALogTakesBothStreamsAfresh) {
    const std::string log = ::testing::TempDir() + "child_process_test.log";
    // Both rounds write to the same path: were the second appended, the text would begin with
    // "first". Waiting for each child before going on means that its lines are in the file when it
    // is used next.
    for (const char* word : {"first", "second"}) {
        Command command = shell(std::string("echo ") + word + "; echo err >&2");
        command.log = log;
        wait_for(start(command));
    }
    std::ifstream written(log);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "second\nerr\n");
    std::remove(log.c_str());
}

TEST(ChildProcess, TheSettingsGivenReplaceTheTestsOwnOrAreTheWholeEnvironment) {
    ASSERT_EQ(setenv("BRIX_CHILD_KEPT", "kept", 1), 0);
    ASSERT_EQ(setenv("BRIX_CHILD_REPLACED", "old", 1), 0);
    Command command = shell("echo \"$BRIX_CHILD_KEPT|$BRIX_CHILD_REPLACED|$BRIX_CHILD_ADDED\"");
    command.environment = {"BRIX_CHILD_REPLACED=new", "BRIX_CHILD_ADDED=added"};
    EXPECT_EQ(run(command, 10s).out, "kept|new|added\n");

    // /usr/bin/env prints the environment it got, in its order.
    command.arguments = {"/usr/bin/env"};
    // The settings stay those given above; without the test's own, PATH may be missing, which does
    // not matter as the program is named by its full path.
    command.only_environment = true;
    EXPECT_EQ(run(command, 10s).out, "BRIX_CHILD_REPLACED=new\nBRIX_CHILD_ADDED=added\n");
    unsetenv("BRIX_CHILD_KEPT");
    unsetenv("BRIX_CHILD_REPLACED");
}

// Only the standard streams and the descriptors kept reach the program, the kept ones under
// their own numbers, also where the test opened them to be closed at an exec.
TEST(ChildProcess, PassesOnTheKeptDescriptorsAndNoOther) {
    // Far above those that the shell opens itself.
    constexpr int kLeftOpen = 40;
    constexpr int kKept = 41;
    const int null = open("/dev/null", O_RDONLY);
    // dup2 leaves close-on-exec off, so 40 would reach the program if start did not close it. 41
    // has the flag set and gets through only because start clears it.
    ASSERT_EQ(dup2(null, kLeftOpen), kLeftOpen);
    ASSERT_EQ(dup3(null, kKept, O_CLOEXEC), kKept);
    close(null);
    Command command =
        shell(R"(cd /proc/self/fd && for fd in *; do [ "$fd" -gt 9 ] && echo "$fd"; done)");
    command.kept = {kKept};
    const Finished finished = run(command, 10s);
    close(kLeftOpen);
    close(kKept);
    EXPECT_EQ(finished.out, "41\n");
}

TEST(ChildProcess, RunKillsAProgramThatOutlastsItsLimit) {
    // With exec, sleep takes over the shell's process, so the SIGKILL hits the very process that
    // holds the pipes. What was written before the limit is still returned.
    const Finished finished = run(shell("echo started; exec sleep 60"), 200ms);
    EXPECT_EQ(finished.out, "started\n");
    ASSERT_TRUE(WIFSIGNALED(finished.status)) << finished.status;
    EXPECT_EQ(WTERMSIG(finished.status), SIGKILL);
}

TEST(ChildProcess, StopEndsAProgramThatIgnoresSigtermWithSigkill) {
    // The trap is set before "ready" is written, so once the test has read that word, SIGTERM is
    // sure to be ignored and only SIGKILL can end the loop.
    Command command = shell("trap '' TERM; echo ready; while :; do sleep 1; done");
    int ready[2];
    ASSERT_EQ(pipe2(ready, O_CLOEXEC), 0);
    command.output = ready[1];
    const pid_t child = start(command);
    close(ready[1]);
    char got[6] = {};
    // Six bytes are "ready" and its newline.
    ASSERT_EQ(read(ready[0], got, sizeof got), 6);
    close(ready[0]);
    stop(child, 100ms);
    // Reaped: no such child is left to wait for.
    EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace brix::testing
