/*
 * Blocking output and a size query on a bare descriptor; neither keeps state, and failure comes
 * back as a return value.
 */
#include "terminal/terminal_io.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace brix {

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        // A non-blocking descriptor that is full: poll sleeps until it takes bytes again, and an
        // interrupted poll just leads to another write.
        if (written < 0 && errno == EAGAIN) {
            pollfd out{fd, POLLOUT, 0};
            if (poll(&out, 1, -1) < 0 && errno != EINTR) return false;
            continue;
        }
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

TerminalSize terminal_size(int fd, TerminalSize otherwise) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return otherwise;
    return {size.ws_row, size.ws_col};
}

}  // namespace brix
