#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The one way the tests and the benchmarks start another program and wait for it.
namespace brix::testing {

// Where a child's standard stream goes: one of the test's descriptors, or one of these.
inline constexpr int kNowhere = -1;  // /dev/null
inline constexpr int kShared = -2;   // the test's own

// A program to start, and how.
struct Command {
    std::vector<std::string> arguments;  // the program's path, then its arguments
    // NAME=value settings added to the test's environment in place of its own of the same
    // names, or with `only_environment` the program's whole environment.
    std::vector<std::string> environment;
    bool only_environment = false;
    int input = kNowhere;
    int output = kNowhere;
    int error = kShared;
    // Where named, a file made afresh that takes both standard output and error.
    std::string log;
    // Descriptors passed on under their own numbers; every other one above 2 is closed.
    std::vector<int> kept;
    // Sent to the program when the test ends, however it ends; 0 for none.
    int death_signal = 0;
    // In a process group of its own, out of reach of the terminal's Ctrl+C.
    bool own_process_group = false;
    // More set-up in the child before its streams are set and the program starts, such as
    // taking a terminal of its own: only calls that are safe after a fork.
    std::function<void()> prepare;
};

// Starts the command; its process. Throws std::runtime_error when no process can be made.
pid_t start(const Command& command);
// The wait status of the child once it has ended within `limit`; nothing when it has not.
std::optional<int> wait_for(pid_t child, std::chrono::milliseconds limit);
// Waits for the child however long it takes; its wait status.
int wait_for(pid_t child);
// Ends the child: SIGTERM, then SIGKILL where it has not ended within `grace`.
void stop(pid_t child, std::chrono::milliseconds grace);

// What a program wrote to its standard output and standard error, and its wait status.
struct Finished {
    int status = -1;
    std::string out;
    std::string err;
};
// Runs the command to its end, reading its standard output and error (whatever the
// command says of them); killed where it has not ended within `limit`.
Finished run(Command command, std::chrono::milliseconds limit);

}  // namespace brix::testing
