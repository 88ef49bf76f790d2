#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>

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

// A terminal type's entry in the host's terminfo while read_terminfo() reads it: its
// capabilities by their terminfo names.
class TerminfoEntry {
public:
    // Empty for a string the entry lacks.
    std::string string(const char* name) const;
    bool flag(const char* name) const;
    // Negative for a number the entry lacks.
    int number(const char* name) const;

private:
    TerminfoEntry() = default;
    friend bool read_terminfo(const std::string& type,
                              const std::function<void(const TerminfoEntry&)>& read);
};

// Loads the entry of a terminal type and gives it to `read`, then lets it go; false, and
// `read` not called, when the host's terminfo has no such entry.
bool read_terminfo(const std::string& type, const std::function<void(const TerminfoEntry&)>& read);

// The capabilities the picture uses, as the entry gives them.
Capabilities read_capabilities(const TerminfoEntry& entry);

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
