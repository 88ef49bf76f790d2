#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

struct PlainRun {
    int status = -1;
    std::string out;
    std::string err;
};

// brix with pipes for its standard streams: no terminal at all.
PlainRun run_without_terminal(std::vector<std::string> arguments) {
    int in[2];
    int out[2];
    int err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        std::vector<std::string> all = {brix_program()};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        argv.reserve(all.size() + 1);
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        char term[] = "TERM=xterm-256color";
        char audio[] = "SDL_AUDIODRIVER=dummy";
        char* envp[] = {term, audio, nullptr};
        execve(argv[0], argv.data(), envp);
        _exit(127);
    }
    close(in[0]);
    close(in[1]);
    close(out[1]);
    close(err[1]);
    PlainRun run;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open_fds = 2;
    while (open_fds > 0 && poll(fds, 2, 5000) > 0) {
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_fds;
                continue;
            }
            (i == 0 ? run.out : run.err).append(buffer, static_cast<std::size_t>(n));
        }
    }
    waitpid(pid, &run.status, 0);
    return run;
}

int exit_code(const PlainRun& run) {
    return WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
}

TEST(CommandLine, WithoutATerminalOneLineOnStandardErrorAndStatus2) {
    const PlainRun run = run_without_terminal({});
    EXPECT_EQ(exit_code(run), 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos);
}

TEST(CommandLine, HelpAndVersionPrintAndSucceed) {
    const PlainRun help = run_without_terminal({"--help"});
    EXPECT_EQ(exit_code(help), 0);
    EXPECT_EQ(help.out.rfind("Usage: brix", 0), 0U) << help.out;
    EXPECT_EQ(help.err, "");
    const PlainRun version = run_without_terminal({"--version"});
    EXPECT_EQ(exit_code(version), 0);
    EXPECT_EQ(version.out, std::string("brix ") + BRIX_VERSION + "\n");
}

TEST(CommandLine, AnyOtherArgumentPrintsTheUsageAndFails) {
    for (const char* argument : {"--bogus", "-h", "x"}) {
        const PlainRun run = run_without_terminal({argument});
        EXPECT_EQ(exit_code(run), 2) << argument;
        EXPECT_EQ(run.out, "") << argument;
        EXPECT_EQ(run.err.rfind("Usage: brix", 0), 0U) << argument;
    }
}

}  // namespace
}  // namespace brix::e2e
