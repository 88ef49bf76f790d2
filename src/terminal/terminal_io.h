#pragma once

#include <string_view>

namespace brix {

// Writes every byte, waiting while the terminal is slow to take them. False when it takes
// no more: it has gone, or cannot be written to. A terminal set not to block (over SSH)
// that takes nothing for kOutputStallLimit has lost its reader: that is noted as a hang-up,
// and after a hang-up a write that would wait gives up at once.
bool write_all(int fd, std::string_view bytes);

// Sets the file description of `fd` to block or not; false when it cannot be.
bool set_blocking(int fd, bool blocking);

struct TerminalSize {
    int rows = 0;
    int cols = 0;
};

// The terminal's size as the kernel knows it, or `otherwise` when it knows none.
TerminalSize terminal_size(int fd, TerminalSize otherwise);

}  // namespace brix
