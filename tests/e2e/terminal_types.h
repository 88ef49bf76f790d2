#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/brix_session.h"

namespace brix::e2e {

struct TerminalType {
    const char* name;
    const char* term;
    std::optional<Palette> palette;  // none: no colours, the bright half bold
    // The only entries the host's terminfo has; none listed: the host's own database.
    std::vector<std::string> host_only = {};
    friend std::ostream& operator<<(std::ostream& os, const TerminalType& t) {
        return os << t.term;
    }
};

// Every kind of entry the picture is written for: 256 colours, 16, 8 with bold for the
// bright half, 24-bit colours (vte-direct with semicolons; xterm-direct2 with colons and
// no alternate screen), the Linux console, screen and tmux without bce, and the vt100
// with neither colours nor a cursor to hide.
inline const TerminalType kTerminalTypes[] = {
    {"xterm_256color", "xterm-256color", Palette::Xterm256},
    {"xterm_16color", "xterm-16color", Palette::Ansi16},
    {"xterm", "xterm", Palette::Ansi8},
    {"vte_direct", "vte-direct", Palette::Direct},
    {"xterm_direct2", "xterm-direct2", Palette::Direct},
    {"linux", "linux", Palette::Ansi8},
    {"screen", "screen", Palette::Ansi8},
    {"tmux_256color", "tmux-256color", Palette::Xterm256},
    {"vt100", "vt100", std::nullopt},
};

}  // namespace brix::e2e
