/*
 * Writes whole byte strings to a terminal, switches its descriptor between blocking and not, and
 * reads the window size. When a non-blocking descriptor is full, write_all waits in ppoll for room
 * and tries the rest again. The stall limit and the hang-up check apply only to that wait, and a
 * stall is recorded in TerminalSignals, where later waits find it.
 */
#include "terminal/terminal_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "program/clocks.h"
#include "terminal/session_limits.h"
#include "terminal/terminal_signals.h"

namespace brix {

namespace {

// Whether the terminal has room again within the stall limit.
bool wait_for_room(int fd) {
    // Fixed once, so a wait cut short by a signal goes on with the time left, not a fresh limit.
    const Micros until = monotonic_clock() + kOutputStallLimit;
    for (;;) {
        if (TerminalSignals::ending_signal() == SIGHUP) return false;
        const Micros now = monotonic_clock();
        if (now >= until) {
            TerminalSignals::note_hang_up();
            return false;
        }
        // ppoll, as every wait of the program: the public account's sandbox allows no other.
        pollfd out{fd, POLLOUT, 0};
        const Micros left = until - now;
        // 2,500,000 microseconds left become 2 s and 500,000,000 ns.
        const timespec span{static_cast<time_t>(left.count() / 1'000'000),
                            static_cast<long>(left.count() % 1'000'000) * 1000};
        const int ready = ppoll(&out, 1, &span, nullptr);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return false;
    }
}

}  // namespace

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0 && errno == EAGAIN) {
            if (!wait_for_room(fd)) return false;
            continue;
        }
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool set_blocking(int fd, bool blocking) {
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    const int wanted = blocking ? flags & ~O_NONBLOCK : flags | O_NONBLOCK;
    return wanted == flags || fcntl(fd, F_SETFL, wanted) == 0;
}

TerminalSize terminal_size(int fd, TerminalSize otherwise) {
    winsize size{};
    // A size of zero rows or columns counts as unknown.
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return otherwise;
    return {size.ws_row, size.ws_col};
}

}  // namespace brix
