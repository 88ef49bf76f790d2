#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace brix::bench {

// Where a run's sessions connect: the sshd listener that serves them (their sshd processes
// and programs are below it), and the ssh command's arguments, after the program's path,
// for the client numbered `client`.
struct Door {
    pid_t listener = -1;
    std::function<std::vector<std::string>(int client)> client_arguments;
};

// OpenSSH's sshd as `make serve-ssh` runs it (scripts/serve-ssh.sh): on 127.0.0.1, `port`,
// its keys, configuration and log in `folder`, every connection forced into `program`.
// Started by the constructor, which returns once it accepts connections and throws, with
// its log, when it cannot; the listener is stopped by the destructor, and also when this
// process ends without it. The sessions it serves are not: they end with their clients.
class SshServer {
public:
    SshServer(std::string folder, int port, const std::string& program);
    SshServer(const SshServer&) = delete;
    SshServer& operator=(const SshServer&) = delete;
    ~SshServer();

    int port() const { return m_port; }
    // Every client alike opens a terminal session on it with the server's own key and known
    // host alone, nothing of the user's configuration.
    Door door() const;

private:
    std::string m_folder;
    int m_port;
    pid_t m_listener = -1;
};

}  // namespace brix::bench
