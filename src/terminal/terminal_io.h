#pragma once

#include <string_view>

namespace brix {

// Writes every byte, waiting while the terminal is slow to take them. False when it takes
// no more: it has gone, or cannot be written to.
bool write_all(int fd, std::string_view bytes);

struct TerminalSize {
    int rows = 0;
    int cols = 0;
};

// The terminal's size as the kernel knows it, or `otherwise` when it knows none.
TerminalSize terminal_size(int fd, TerminalSize otherwise);

}  // namespace brix
