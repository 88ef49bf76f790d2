/*
 * Listens on a Unix socket named after the process id, accepts a client when asked and reads its
 * first bytes, but writes nothing back, so the client stays waiting.
 */
#include "e2e/sound_server.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

namespace brix::e2e {
namespace {

bool readable(int fd, Millis timeout) {
    pollfd waiting{fd, POLLIN, 0};
    return poll(&waiting, 1, static_cast<int>(timeout.count())) == 1;
}

}  // namespace

SilentSoundServer::SilentSoundServer()
    : m_path("/tmp/brix-silent-sound-" + std::to_string(getpid())) {
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", m_path.c_str());
    // A socket file left by an earlier process with the same id would make bind fail.
    unlink(m_path.c_str());
    m_listening = m_fd >= 0 &&
                  bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  listen(m_fd, 8) == 0;
}

SilentSoundServer::~SilentSoundServer() {
    if (m_client >= 0) close(m_client);
    if (m_fd >= 0) close(m_fd);
    unlink(m_path.c_str());
}

bool SilentSoundServer::greeted(Millis timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    // Both waits share one deadline: a connection after 300 of 1000 ms leaves about 700 for the
    // message.
    const auto left = [&until] {
        return std::chrono::duration_cast<Millis>(until - std::chrono::steady_clock::now());
    };
    if (!m_listening || !readable(m_fd, left())) return false;
    m_client = accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    char message[512];
    // A client that hangs up also polls as readable, but its read gives 0.
    return m_client >= 0 && readable(m_client, left()) &&
           read(m_client, message, sizeof message) > 0;
}

}  // namespace brix::e2e
