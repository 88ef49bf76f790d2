#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terminal/key_decoder.h"
#include "terminal/terminal_io.h"
#include "terminal_picture/terminfo.h"

namespace brix {

// A terminal type's terminfo entry, as much of it as the program uses: the capabilities,
// the escape sequences of the keys it names, for the key decoder, and whether the terminal
// reports the mouse: its entry names the mouse's key (kmous), or the type is xterm's kind,
// whose terminals all do.
struct TerminalEntry {
    Capabilities capabilities;
    std::vector<KeySequence> keys;
    bool reports_mouse = false;
};

// The entry of a terminal type; none when the host's terminfo has no such entry.
std::optional<TerminalEntry> read_entry(const std::string& type);

// The entry for a terminal type, or for one the host does not know, the nearest it has:
// xterm-256color, then xterm. A newer terminal's type (kitty's, foot's, ...) comes with an
// SSH client from its own machine, and such terminals all understand xterm's sequences.
// None for an empty type, or when the host has none of them.
std::optional<TerminalEntry> read_entry_or_nearest(const std::string& type);

// The size the entry gives, for a terminal that tells none; 0 by 0 where it gives none.
TerminalSize entry_size(const Capabilities& capabilities);

}  // namespace brix
