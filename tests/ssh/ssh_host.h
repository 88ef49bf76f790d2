#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/pty_session.h"
#include "ssh/processes.h"

// Brix served over SSH as `make serve-ssh` serves it, and the real ssh client in a
// pseudo-terminal that connects to it.
namespace brix::ssh {

using e2e::kPatience;
using e2e::Millis;
using e2e::PtySession;

// The folder of a test's own keys and files, under the build tree.
std::string test_folder(std::string_view name);

// sshd run by this user through scripts/serve-ssh.sh, listening on 127.0.0.1 at a port that
// was free, its keys, configuration and log in `folder` (made there once and kept), every
// session forced into the brix program under test. Stopped with the test, every session
// with it.
class SshHost {
public:
    // Another host's keys, when given, are copied first: the host key of a pool of hosts is
    // one, and so is the client key that they let in.
    explicit SshHost(std::string folder, const SshHost* keys_from = nullptr);

    int port() const { return m_server.port(); }
    const std::string& folder() const { return m_folder; }
    // The listening sshd, the ancestor of every session's processes.
    pid_t pid() const { return m_server.pid(); }
    // The brix processes of this host's sessions.
    std::vector<pid_t> brix_processes() const { return descendants_named(pid(), "brix"); }
    // Every process of this host's sessions.
    std::vector<pid_t> session_processes() const { return descendants(pid()); }
    // Kills the sshd and its sessions, as a host that goes away.
    void stop() { m_server.stop(); }
    std::string log() const { return m_server.log(); }

private:
    std::string m_folder;
    BackgroundProgram m_server;
};

// Starts `host` with the arguments of SshHost's constructor. The reason, and no host, where
// this machine lets no sshd run by this user give its sessions a terminal (serve-ssh.sh
// says so, with status 77); empty once it has started.
std::string start_host(std::optional<SshHost>& host, std::string folder,
                       const SshHost* keys_from = nullptr);
// `name`, an SshHost started with the arguments that follow; the test skipped with the
// reason where this machine cannot serve as this user.
#define SSH_HOST_OR_SKIP(name, ...)                                                      \
    std::optional<SshHost> name##_started;                                               \
    if (const std::string why = start_host(name##_started, __VA_ARGS__); !why.empty()) { \
        GTEST_SKIP() << why;                                                             \
    }                                                                                    \
    SshHost& name = *name##_started

// The ssh client, to run in an 80x30 terminal: to 127.0.0.1 at `port` with `host`'s client
// key, trusting the host key in `known_hosts` alone.
inline constexpr const char* kSshClient = "/usr/bin/ssh";
e2e::SessionOptions ssh_options(const SshHost& host, int port, const std::string& known_hosts);
// The client to the host itself, which it knows from the host's own file.
inline PtySession ssh_client(const SshHost& host) {
    return PtySession(kSshClient, ssh_options(host, host.port(), host.folder() + "/known_hosts"));
}

// The login box through the connection, within a bound that covers the key exchange.
bool login_box_arrives(PtySession& session);
// Presses `key` until `shown` holds. A key that comes while brix is still drawing, before
// the wait it is meant to end has begun, does not end it: it waits in the queue for the
// next line read, so another may be needed. Only a key that the next line read may take
// without harm (Escape, which empties an empty line) may be pressed this way.
bool press_until(PtySession& session, std::string_view key, const std::function<bool()>& shown);
// The guest logged in, at the guest desktop's prompt with nothing typed.
bool guest_at_desktop(PtySession& session);
// The Clock running, opened from the desktop's prompt through the Applications window.
bool open_clock(PtySession& session);
bool guest_in_clock(PtySession& session);
// The Clock's time row.
std::string clock_time(const PtySession& session);

}  // namespace brix::ssh
