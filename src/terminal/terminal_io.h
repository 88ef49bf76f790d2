#pragma once

#include <string_view>

namespace brix {

// Writes every byte, waiting while the terminal is slow to take them. False when it takes
// no more: it has gone, or cannot be written to.
bool write_all(int fd, std::string_view bytes);

}  // namespace brix
