#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace brix {

// The terminal cannot be used (no terminfo entry for TERM, or a system call on it failed).
// The program ends with the message once the terminal is restored.
struct TerminalError : std::runtime_error {
    using std::runtime_error::runtime_error;

    // What failed, with the system's reason for the last error.
    static TerminalError of_errno(const std::string& what) {
        return TerminalError(what + ": " + std::strerror(errno));
    }
};

}  // namespace brix
