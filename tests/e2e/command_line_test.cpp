/*
 * Runs brix on pipes with various arguments, through one helper that gives back both output
 * streams and the wait status, and checks the exit code and the streams separately.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/brix_session.h"
#include "support/child_process.h"

namespace brix::e2e {
namespace {

using testing::Finished;

// brix with pipes for its standard streams and nothing to read: no terminal at all.
Finished run_without_terminal(const std::vector<std::string>& arguments) {
    testing::Command command;
    command.arguments = {brix_program()};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    // An empty terminal type is refused with status 2 as well, so a usable one is named to leave
    // the missing terminal as the reason.
    command.environment = {"TERM=xterm-256color", "SDL_AUDIODRIVER=dummy"};
    command.only_environment = true;
    return testing::run(command, std::chrono::milliseconds{5000});
}

// A run ended by a signal gives -1, which matches neither 0 nor 2.
int exit_code(const Finished& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

TEST(CommandLine, WithoutATerminalOneLineOnStandardErrorAndStatus2) {
    const Finished run = run_without_terminal({});
    EXPECT_EQ(exit_code(run), 2);
    EXPECT_EQ(run.out, "");
    // On empty output find gives npos and size() - 1 wraps round to the same value, so the next
    // check would pass without this one.
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST(CommandLine, HelpAndVersionPrintAndSucceed) {
    const Finished help = run_without_terminal({"--help"});
    EXPECT_EQ(exit_code(help), 0);
    // rfind from position 0 can match only at the very start of the text.
    EXPECT_EQ(help.out.rfind("Usage: brix", 0), 0U) << help.out;
    EXPECT_EQ(help.err, "");
    const Finished version = run_without_terminal({"--version"});
    EXPECT_EQ(exit_code(version), 0);
    EXPECT_EQ(version.out, std::string("brix ") + BRIX_VERSION + "\n");
}

TEST(CommandLine, AnyOtherArgumentPrintsTheUsageAndFails) {
    for (const char* argument : {"--bogus", "-h", "x"}) {
        const Finished run = run_without_terminal({argument});
        EXPECT_EQ(exit_code(run), 2) << argument;
        EXPECT_EQ(run.out, "") << argument;
        EXPECT_EQ(run.err.rfind("Usage: brix", 0), 0U) << argument;
    }
}

}  // namespace
}  // namespace brix::e2e
