#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace brix {

// The capabilities of a terminfo entry that the program uses, by their terminfo names.
enum class Capability : std::uint8_t {
    // Strings. Cursor moves: to a cell, a column, a row; by one cell; by n cells.
    cup,
    hpa,
    vpa,
    cuf1,
    cub1,
    cud1,
    cuu1,
    cuf,
    cub,
    cud,
    cuu,
    cr,
    home,
    // The screen cleared, the rest of a row erased, n cells erased, all in the background
    // set where the entry has bce.
    clear,
    el,
    ech,
    setaf,
    setab,
    sgr0,
    bold,
    civis,
    cnorm,
    bel,
    // Automatic margins off and on again; the alternate screen entered and left.
    rmam,
    smam,
    smcup,
    rmcup,
    // The alternate character set: its characters, entered and left, and switched on.
    acsc,
    smacs,
    rmacs,
    enacs,
    // Flags: writing the last column wraps the cursor (am), only once the next character
    // comes (xenl); erasing uses the background set (bce).
    am,
    xenl,
    bce,
    // Numbers: the colours, and the size for a terminal that tells none.
    colors,
    lines,
    cols,
};

enum class CapabilityKind { String, Flag, Number };

struct CapabilityName {
    Capability capability;
    const char* name;
    CapabilityKind kind;
};

// Every capability with its terminfo name, in the order of the enum.
inline constexpr std::array<CapabilityName, static_cast<std::size_t>(Capability::cols) + 1>
    kCapabilityNames = {{
        {Capability::cup, "cup", CapabilityKind::String},
        {Capability::hpa, "hpa", CapabilityKind::String},
        {Capability::vpa, "vpa", CapabilityKind::String},
        {Capability::cuf1, "cuf1", CapabilityKind::String},
        {Capability::cub1, "cub1", CapabilityKind::String},
        {Capability::cud1, "cud1", CapabilityKind::String},
        {Capability::cuu1, "cuu1", CapabilityKind::String},
        {Capability::cuf, "cuf", CapabilityKind::String},
        {Capability::cub, "cub", CapabilityKind::String},
        {Capability::cud, "cud", CapabilityKind::String},
        {Capability::cuu, "cuu", CapabilityKind::String},
        {Capability::cr, "cr", CapabilityKind::String},
        {Capability::home, "home", CapabilityKind::String},
        {Capability::clear, "clear", CapabilityKind::String},
        {Capability::el, "el", CapabilityKind::String},
        {Capability::ech, "ech", CapabilityKind::String},
        {Capability::setaf, "setaf", CapabilityKind::String},
        {Capability::setab, "setab", CapabilityKind::String},
        {Capability::sgr0, "sgr0", CapabilityKind::String},
        {Capability::bold, "bold", CapabilityKind::String},
        {Capability::civis, "civis", CapabilityKind::String},
        {Capability::cnorm, "cnorm", CapabilityKind::String},
        {Capability::bel, "bel", CapabilityKind::String},
        {Capability::rmam, "rmam", CapabilityKind::String},
        {Capability::smam, "smam", CapabilityKind::String},
        {Capability::smcup, "smcup", CapabilityKind::String},
        {Capability::rmcup, "rmcup", CapabilityKind::String},
        {Capability::acsc, "acsc", CapabilityKind::String},
        {Capability::smacs, "smacs", CapabilityKind::String},
        {Capability::rmacs, "rmacs", CapabilityKind::String},
        {Capability::enacs, "enacs", CapabilityKind::String},
        {Capability::am, "am", CapabilityKind::Flag},
        {Capability::xenl, "xenl", CapabilityKind::Flag},
        {Capability::bce, "bce", CapabilityKind::Flag},
        {Capability::colors, "colors", CapabilityKind::Number},
        {Capability::lines, "lines", CapabilityKind::Number},
        {Capability::cols, "cols", CapabilityKind::Number},
    }};

// What an entry gives of the capabilities, as it gives them: the strings with their
// parameters and delays still in them, which expand() fills in and takes out. Each use
// asks has() first; a string or number asked for that the entry lacks is a fault of the
// program, and throws std::logic_error.
class Capabilities {
public:
    // A string or number the entry gives, a flag it sets.
    bool has(Capability capability) const { return m_has[index(capability)]; }
    const std::string& string(Capability capability) const;
    int number(Capability capability) const;

    void set_string(Capability capability, std::string value);
    void set_flag(Capability capability);
    void set_number(Capability capability, int value);
    // The entry lacks it after all.
    void remove(Capability capability) { m_has[index(capability)] = false; }

private:
    static std::size_t index(Capability capability) { return static_cast<std::size_t>(capability); }
    void require(Capability capability, CapabilityKind kind) const;

    std::array<bool, kCapabilityNames.size()> m_has{};
    std::array<std::string, kCapabilityNames.size()> m_strings;
    std::array<int, kCapabilityNames.size()> m_numbers{};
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
// entries here that ask for any (vt100's) also have xon, which makes them advisory. None
// for a malformed capability.
std::optional<std::string> expand(const std::string& capability, int first = 0, int second = 0);

// The bytes of a capability filled in, or none where the entry lacks it: for what is
// simply left out on a terminal that cannot do it.
std::string sequence(const Capabilities& capabilities, Capability capability, int first = 0,
                     int second = 0);

// Expansions remembered: pictures move the cursor to the same few places and set the same
// colours again and again, and filling in a capability costs more than choosing the move.
// It keeps the capabilities it expands, and a bounded number of expansions; those that
// come once it is full are filled in each time. Every session keeps one, so the expansions
// are kept flat, a table sorted by key and their bytes one after another: under 30 bytes an
// expansion, where a hash map's nodes took about 90.
class ExpansionCache {
public:
    explicit ExpansionCache(Capabilities capabilities);

    const Capabilities& capabilities() const { return m_capabilities; }
    // The capability filled in; none where the entry lacks it or it is malformed.
    std::optional<std::string> expand(Capability capability, int first = 0, int second = 0);
    // How many expansions are kept.
    std::size_t size() const { return m_kept.size(); }

private:
    struct Key {
        Capability capability;
        int first;
        int second;
        friend auto operator<=>(const Key&, const Key&) = default;
    };
    // Where an expansion's bytes are in m_bytes; a malformed one is kept as none.
    struct Kept {
        Key key;
        std::uint32_t start;
        std::uint16_t length;
        bool malformed;
    };
    void keep(std::vector<Kept>::const_iterator at, const Key& key,
              const std::optional<std::string>& expanded);

    Capabilities m_capabilities;
    std::vector<Kept> m_kept;  // in the order of their keys
    std::string m_bytes;
};

}  // namespace brix
