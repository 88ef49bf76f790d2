/*
 * Starts programs with fork and execve, waits for them, ends them and collects what they write. A
 * Command becomes argument and environment arrays in the parent; the forked child then sets up its
 * death signal, process group, streams and descriptors, in that order, and becomes the program.
 * The process that start returns stays a zombie after its end until one of the waits, or stop, has
 * reaped it. The run function joins these steps, with a pipe for each stream and a deadline on the
 * steady clock, which changes of the system time do not move.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string_view>
#include <thread>

namespace brix::testing {
namespace {

using Clock = std::chrono::steady_clock;

// For "A=b=c" this is "A"; without a '=' the whole text counts as the name.
std::string_view name_of(std::string_view setting) {
    return setting.substr(0, setting.find('='));
}

// The program's environment: the settings given, then the test's own that they leave.
std::vector<std::string> environment_of(const Command& command) {
    std::vector<std::string> environment = command.environment;
    if (command.only_environment) return environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view name = name_of(*variable);
        const bool replaced = std::ranges::any_of(
            command.environment, [&](const std::string& given) { return name_of(given) == name; });
        if (!replaced) environment.emplace_back(*variable);
    }
    return environment;
}

// The pointers lead into the strings of `words`, which must outlive them unchanged; execve finds
// the end of the array by the null.
std::vector<char*> pointers_to(std::vector<std::string>& words) {
    std::vector<char*> pointers;
    pointers.reserve(words.size() + 1);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
    return pointers;
}

// In the child: closes every descriptor above 2 but the kept ones (sorted), which are
// passed on across the exec.
void close_all_but(const std::vector<int>& kept) {
    unsigned int from = 3;
    for (const int fd : kept) {
        if (fd < 3) continue;
        // Clears close-on-exec, so that a descriptor opened with O_CLOEXEC also survives the
        // execve.
        fcntl(fd, F_SETFD, 0);
        // Closes the gap below this descriptor: with 5 and 9 kept, the calls close 3 to 4, then 6
        // to 8, and after the loop everything from 10 up. Neighbours and duplicates leave no gap
        // and need no call.
        if (static_cast<unsigned int>(fd) > from) close_range(from, fd - 1U, 0);
        from = static_cast<unsigned int>(fd) + 1;
    }
    close_range(from, ~0U, 0);
}

// In the child: the stream `target` taken from `source`, a descriptor or kNowhere.
void take_stream(int target, int source, int nowhere) {
    if (source == kShared) return;
    dup2(source == kNowhere ? nowhere : source, target);
}

}  // namespace

pid_t start(const Command& command) {
    if (command.arguments.empty()) throw std::invalid_argument("a command without a program");
    // Everything made before the fork: the child only calls what is safe after one.
    std::vector<std::string> arguments = command.arguments;
    std::vector<std::string> environment = environment_of(command);
    const std::vector<char*> argv = pointers_to(arguments);
    const std::vector<char*> envp = pointers_to(environment);
    std::vector<int> kept = command.kept;
    std::ranges::sort(kept);
    int output = command.output;
    int error = command.error;
    const int log = command.log.empty()
                        ? -1
                        : open(command.log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!command.log.empty()) {
        if (log < 0) throw std::runtime_error("cannot write " + command.log);
        // A named log overrides the command's own output and error. Both streams share one open
        // file and so one offset, which keeps either from overwriting the other.
        output = error = log;
    }
    // Taken before the fork, since the child can tell that its parent has gone only by comparing
    // this with getppid.
    const pid_t parent = getpid();

    const pid_t child = fork();
    if (child != 0 && log >= 0) close(log);
    if (child < 0) throw std::runtime_error("cannot start " + arguments[0] + ": fork failed");
    if (child > 0) return child;
    if (command.death_signal != 0) {
        prctl(PR_SET_PDEATHSIG, command.death_signal);
        // The test may have ended before the signal was asked for.
        if (getppid() != parent) _exit(127);
    }
    if (command.own_process_group) setpgid(0, 0);
    if (command.prepare) command.prepare();
    const int nowhere = open("/dev/null", O_RDWR);
    take_stream(STDIN_FILENO, command.input, nowhere);
    take_stream(STDOUT_FILENO, output, nowhere);
    take_stream(STDERR_FILENO, error, nowhere);
    // Comes after the streams are in place, because their sources, the log and /dev/null among
    // them, may be closed here.
    close_all_but(kept);
    execve(argv[0], argv.data(), envp.data());
    // Reached only when execve fails. The caller of start sees no exception, just a child with
    // exit status 127; _exit leaves out the exit handlers and buffered output copied from the
    // test.
    _exit(127);
}

std::optional<int> wait_for(pid_t child, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    for (;;) {
        int status = 0;
        // Asked before the deadline is looked at, so that even a limit of zero finds a child that
        // has already ended.
        if (waitpid(child, &status, WNOHANG) == child) return status;
        if (Clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
}

int wait_for(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

void stop(pid_t child, std::chrono::milliseconds grace) {
    // To kill, 0 and negative numbers mean whole process groups, the test's own among them.
    if (child <= 0) return;
    kill(child, SIGTERM);
    // A child that ended in time is reaped by now, and its number may pass to another process, so
    // it must not be signalled again.
    if (wait_for(child, grace)) return;
    kill(child, SIGKILL);
    wait_for(child);
}

Finished run(Command command, std::chrono::milliseconds limit) {
    int out[2];
    int err[2];
    if (pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        throw std::runtime_error("pipe failed");
    }
    command.output = out[1];
    command.error = err[1];
    const pid_t child = start(command);
    // While the test held these write ends, the reads below would never come to an end of file.
    close(out[1]);
    close(err[1]);

    Finished finished;
    pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* texts[2] = {&finished.out, &finished.err};
    const auto until = Clock::now() + limit;
    int open_streams = 2;
    while (open_streams > 0) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() <= 0) break;
        const int ready = poll(streams, 2, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        for (int i = 0; i < 2; ++i) {
            // A hang-up also sets revents, so what is left in the pipe is read before the read of
            // 0 that closes it.
            if (streams[i].fd < 0 || streams[i].revents == 0) continue;
            char buffer[65536];
            const ssize_t got = read(streams[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                texts[i]->append(buffer, static_cast<std::size_t>(got));
                continue;
            }
            close(streams[i].fd);
            // poll passes over negative descriptors, so the stream that has ended no longer wakes
            // it while the other goes on.
            streams[i].fd = -1;
            --open_streams;
        }
    }
    for (const pollfd& stream : streams) {
        if (stream.fd >= 0) close(stream.fd);
    }
    if (open_streams > 0) kill(child, SIGKILL);
    finished.status = wait_for(child);
    return finished;
}

}  // namespace brix::testing
