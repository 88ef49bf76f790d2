#pragma once

#include <sys/types.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The processes of this machine as /proc shows them to any user: the tree of parents and
// children, names and states, and the ports listened on.
namespace brix::ssh {

// Every process whose chain of parents reaches `ancestor`, the ancestor left out.
std::vector<pid_t> descendants(pid_t ancestor);
// Those of the descendants whose command name (stat's, at most 15 characters) is `name`.
std::vector<pid_t> descendants_named(pid_t ancestor, std::string_view name);
// No such process, or only its exit status left for its parent to collect.
bool gone(pid_t pid);
// Something listens on 127.0.0.1 at `port` (TCP).
bool listening(int port);

// A background program ended before it listened: its wait status, and its log in the text.
struct EndedEarly : std::runtime_error {
    EndedEarly(const std::string& text, int status) : std::runtime_error(text), status(status) {}
    int status;
};

// A program to start that listens on 127.0.0.1 at the port it is made for: its path, then its
// arguments, and its environment added to the test's.
struct Listener {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
};

// A program of the test's own running in the background, its output in a log file, until
// it is stopped: it and every process below it killed. It dies with the test, which may
// leave it behind no other way.
class BackgroundProgram {
public:
    // Starts `listener` made for a port that nothing on this machine holds, and waits until
    // something listens there. Any other test run, of this build or another, may take the
    // same port in the moment between: a program that ends finding its address in use is
    // started again on another. Throws, with the log, when the program does not listen;
    // EndedEarly when it ends first for another reason.
    BackgroundProgram(const std::function<Listener(int port)>& listener, std::string log);
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;
    ~BackgroundProgram();

    // Kills the program and all below it at once, as a host that goes away, and waits
    // until they have gone.
    void stop();
    pid_t pid() const { return m_pid; }
    // The port it listens at.
    int port() const { return m_port; }
    // What it has written so far.
    std::string log() const;

private:
    // Until the program listens at m_port: throws as the constructor does.
    void wait_until_listening(const std::string& program);

    pid_t m_pid = -1;
    int m_port = 0;
    std::string m_log;
};

// The whole text of a file; empty when it cannot be read.
std::string file_text(const std::string& path);

}  // namespace brix::ssh
