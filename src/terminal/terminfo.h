#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "terminal/key_decoder.h"

namespace brix {

// The capabilities of the terminal's terminfo entry that the program uses, by their
// terminfo names, as the entry gives them: parameters and delays still in them, which
// expand() fills in and takes out. An empty string is a capability the entry lacks.
struct Capabilities {
    // Cursor moves: to a cell, a column, a row; by one cell; by n cells.
    std::string cup, hpa, vpa;
    std::string cuf1, cub1, cud1, cuu1;
    std::string cuf, cub, cud, cuu;
    std::string cr, home;
    // The screen cleared, the rest of a row erased, n cells erased, all with the background
    // set where the entry has bce.
    std::string clear, el, ech;
    std::string setaf, setab, sgr0, bold;
    std::string civis, cnorm;
    // The terminal's bell.
    std::string bel;
    // Automatic margins off and on again.
    std::string rmam, smam;
    // The alternate screen, entered and left.
    std::string smcup, rmcup;
    bool am = false;    // writing the last column wraps the cursor
    bool xenl = false;  // ... only once the next character comes
    bool bce = false;
    int colors = -1;
    // The size the entry gives, for a terminal that tells none.
    int default_rows = 0;
    int default_cols = 0;
};

// A terminal type's terminfo entry, as much of it as the program uses: the capabilities,
// and the escape sequences of the keys it names, for the key decoder.
struct TerminalEntry {
    Capabilities capabilities;
    std::vector<KeySequence> keys;
};

// The entry of a terminal type; none when the host's terminfo has no such entry.
std::optional<TerminalEntry> read_entry(const std::string& type);

// The entry for a terminal type, or for one the host does not know, the nearest it has:
// xterm-256color, then xterm. A newer terminal's type (kitty's, foot's, ...) comes with an
// SSH client from its own machine, and such terminals all understand xterm's sequences.
// None for an empty type, or when the host has none of them.
std::optional<TerminalEntry> read_entry_or_nearest(const std::string& type);

// A capability with its numeric parameters filled in, and without the delays that
// terminfo writes as $<...>. Those are for hardware terminals on slow serial lines; the
// entries here that ask for any (vt100's) also have xon, which makes them advisory.
std::string expand(const std::string& capability, int first = 0, int second = 0);

// Expansions remembered: pictures move the cursor to the same few places and set the same
// colours again and again, and filling in a capability costs more than choosing the move.
// A capability is known by where it is kept, so each must stay where it is while the cache
// is used; a bounded number are remembered, the rest expanded each time.
class ExpansionCache {
public:
    const std::string& expand(const std::string& capability, int first = 0, int second = 0);

private:
    struct Key {
        const std::string* capability;
        int first;
        int second;
        friend bool operator==(const Key&, const Key&) = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };

    std::unordered_map<Key, std::string, KeyHash> m_expanded;
    std::string m_not_kept;
};

}  // namespace brix
