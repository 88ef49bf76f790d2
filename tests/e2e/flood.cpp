#include "e2e/flood.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

#include "support/proc_files.h"

namespace brix::e2e {
namespace {

// The most one write gives the terminal.
constexpr std::size_t kPiece = std::size_t{64} * 1024;

// Ctrl+C, Enter (a line feed is one too) and Ctrl+Z.
bool ends_a_line_or_more(unsigned char byte) {
    return byte == 3 || byte == 10 || byte == 13 || byte == 26;
}

}  // namespace

std::string random_flood(std::size_t size, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    char before = 0;
    for (char& byte : bytes) {
        auto value = static_cast<unsigned char>(random());
        while (ends_a_line_or_more(value)) value = static_cast<unsigned char>(random());
        // Escape and O begin the keypad's keys, its Enter among them.
        if (before == '\x1b' && value == 'O') value = 'o';
        byte = static_cast<char>(value);
        before = byte;
    }
    return bytes;
}

FloodFigures flood(PtySession& session, std::string_view bytes, Millis limit) {
    using testing::private_kb;
    const pid_t pid = session.pid();
    const auto until = std::chrono::steady_clock::now() + limit;
    FloodFigures figures;
    figures.start_kb = private_kb(pid).value_or(0);
    figures.peak_kb = figures.start_kb;
    const double cpu_before = testing::cpu_seconds(pid).value_or(0);
    const auto sample = [&] {
        figures.peak_kb = std::max(figures.peak_kb, private_kb(pid).value_or(0));
        return std::chrono::steady_clock::now() < until && !session.wait_exit(Millis{0});
    };
    // A writer of its own, as sshd is one: it writes whenever the terminal has room, while
    // this thread reads the output, so that the program always has all it can read.
    std::atomic<bool> stop{false};
    std::atomic<bool> sent{false};
    std::atomic<bool> done{false};
    std::thread writer([&, fd = session.terminal_fd()] {
        std::string_view left = bytes;
        while (!left.empty() && !stop) {
            const ssize_t written = write(fd, left.data(), std::min(left.size(), kPiece));
            if (written > 0) {
                left.remove_prefix(static_cast<std::size_t>(written));
            } else if (errno == EAGAIN || errno == EINTR) {
                pollfd room{fd, POLLOUT, 0};
                poll(&room, 1, 100);
            } else {
                break;
            }
        }
        sent = left.empty();
        done = true;
    });
    while (!done && sample()) session.pump(Millis{10});
    stop = true;
    writer.join();
    while (sent && sample()) {
        if (session.wait_until_idle(Millis{200})) {
            figures.taken = true;
            break;
        }
    }
    sample();
    figures.end_kb = private_kb(pid).value_or(0);
    figures.cpu_seconds = testing::cpu_seconds(pid).value_or(0) - cpu_before;
    return figures;
}

}  // namespace brix::e2e
