#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace brix::bench {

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

    pid_t listener() const { return m_listener; }
    int port() const { return m_port; }
    // The ssh command that opens a terminal session on it, after the program's path: the
    // server's own key and known host alone, nothing of the user's configuration.
    std::vector<std::string> client_arguments() const;

private:
    std::string m_folder;
    int m_port;
    pid_t m_listener = -1;
};

}  // namespace brix::bench
