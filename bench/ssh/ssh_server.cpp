#include "ssh/ssh_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/child_process.h"

namespace brix::bench {
namespace {

using Clock = std::chrono::steady_clock;

bool accepts_connections(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool accepted =
        connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return accepted;
}

// A file that cannot be opened gives an empty string, since the iterator of a failed stream equals
// the end iterator at once.
std::string file_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

SshServer::SshServer(std::string folder, int port, const std::string& program)
    : m_folder(std::move(folder)), m_port(port) {
    if (accepts_connections(port)) {
        throw std::runtime_error("port " + std::to_string(port) + " is taken by another server");
    }
    std::filesystem::create_directories(m_folder);
    const std::string log = m_folder + "/sshd.log";
    testing::Command command;
    command.arguments = {"/bin/bash", SERVE_SSH_SCRIPT};
    command.environment = {"SSH_PORT=" + std::to_string(m_port), "SSH_DIR=" + m_folder,
                           "BRIX=" + program};
    command.log = log;
    // Out of the terminal's process group, so that Ctrl+C leaves it to the benchmark, which
    // stops it after the sessions; and ended with the benchmark, however it ends.
    command.own_process_group = true;
    command.death_signal = SIGTERM;
    m_listener = testing::start(command);
    // The first start makes the keys, which takes a moment.
    const auto until = Clock::now() + std::chrono::seconds{20};
    while (!accepts_connections(port)) {
        if (testing::wait_for(m_listener, std::chrono::milliseconds{20})) {
            m_listener = -1;
            throw std::runtime_error("sshd on port " + std::to_string(port) +
                                     " did not start; its log:\n" + file_text(log));
        }
        if (Clock::now() >= until) {
            kill(m_listener, SIGKILL);
            testing::wait_for(m_listener);
            m_listener = -1;
            throw std::runtime_error("sshd on port " + std::to_string(port) +
                                     " accepts no connection; its log:\n" + file_text(log));
        }
    }
}

SshServer::~SshServer() {
    testing::stop(m_listener, std::chrono::seconds{3});
}

Door SshServer::door() const {
    const passwd* user = getpwuid(geteuid());
    const std::string name = user != nullptr ? user->pw_name : "root";
    std::vector<std::string> arguments{"-F",
                                       "/dev/null",
                                       "-i",
                                       m_folder + "/client_key",
                                       "-o",
                                       "IdentitiesOnly=yes",
                                       "-o",
                                       "UserKnownHostsFile=" + m_folder + "/known_hosts",
                                       "-o",
                                       "GlobalKnownHostsFile=/dev/null",
                                       "-o",
                                       "StrictHostKeyChecking=yes",
                                       "-o",
                                       "BatchMode=yes",
                                       "-o",
                                       "LogLevel=ERROR",
                                       "-o",
                                       "SendEnv=LANG",
                                       "-p",
                                       std::to_string(m_port),
                                       name + "@127.0.0.1"};
    return {m_listener, [arguments](int /*client*/) { return arguments; }};
}

}  // namespace brix::bench
