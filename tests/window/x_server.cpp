#include "window/x_server.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/child_process.h"

namespace brix::testing {

using namespace std::chrono_literals;

std::optional<std::filesystem::path> find_program(std::string_view name) {
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/bin:/bin";
    while (!dirs.empty()) {
        const std::size_t colon = dirs.find(':');
        const std::filesystem::path candidate = std::filesystem::path(dirs.substr(0, colon)) / name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        dirs.remove_prefix(colon == std::string_view::npos ? dirs.size() : colon + 1);
    }
    return std::nullopt;
}

XServer::XServer(const std::filesystem::path& xvfb, int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    Command server;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // -noreset: a server that resets when its last client leaves has been seen, under load,
    // to fail the connection of a program that came meanwhile, such as the next window of a
    // test that starts brix-window again.
    server.arguments = {xvfb.string(), "-displayfd", std::to_string(ready[1]),
                        "-screen",     "0",          screen,
                        "-nolisten",   "tcp",        "-noreset"};
    server.kept = {ready[1]};
    m_pid = start(server);
    close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    std::string number;
    char c = 0;
    while (poll(&wait, 1, 10000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (!number.empty()) m_display = ":" + number;
}

XServer::~XServer() {
    stop(m_pid, 2000ms);
}

}  // namespace brix::testing
