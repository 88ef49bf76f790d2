#include "terminal_picture/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace brix {
namespace {

// A delay: $< digits, perhaps a decimal point, * and /, then >.
std::size_t delay_length(std::string_view text) {
    if (!text.starts_with("$<")) return 0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '>') return i + 1;
        if ((c < '0' || c > '9') && c != '.' && c != '*' && c != '/') return 0;
    }
    return 0;
}

constexpr bool names_in_enum_order() {
    for (std::size_t i = 0; i < kCapabilityNames.size(); ++i) {
        if (static_cast<std::size_t>(kCapabilityNames[i].capability) != i) return false;
    }
    return true;
}
static_assert(names_in_enum_order(), "kCapabilityNames is indexed by the capability");

}  // namespace

void Capabilities::require(Capability capability, CapabilityKind kind) const {
    const CapabilityName& named = kCapabilityNames[index(capability)];
    if (named.kind != kind) {
        throw std::logic_error(std::string(named.name) + " is no capability of that kind");
    }
    if (!m_has[index(capability)]) {
        throw std::logic_error(std::string(named.name) + " used where the entry lacks it");
    }
}

const std::string& Capabilities::string(Capability capability) const {
    require(capability, CapabilityKind::String);
    return m_strings[index(capability)];
}

int Capabilities::number(Capability capability) const {
    require(capability, CapabilityKind::Number);
    return m_numbers[index(capability)];
}

void Capabilities::set_string(Capability capability, std::string value) {
    m_strings[index(capability)] = std::move(value);
    m_has[index(capability)] = true;
}

void Capabilities::set_flag(Capability capability) {
    m_has[index(capability)] = true;
}

void Capabilities::set_number(Capability capability, int value) {
    m_numbers[index(capability)] = value;
    m_has[index(capability)] = true;
}

std::string TerminfoEntry::string(const char* name) const {
    const char* value = tigetstr(name);
    // (char*)-1 answers a name that is no string capability.
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
    return value;
}

bool TerminfoEntry::flag(const char* name) const {
    return tigetflag(name) > 0;
}

int TerminfoEntry::number(const char* name) const {
    return tigetnum(name);
}

Capabilities read_capabilities(const TerminfoEntry& entry) {
    Capabilities capabilities;
    for (const auto& [capability, name, kind] : kCapabilityNames) {
        switch (kind) {
            case CapabilityKind::String:
                if (std::string value = entry.string(name); !value.empty()) {
                    capabilities.set_string(capability, std::move(value));
                }
                break;
            case CapabilityKind::Flag:
                if (entry.flag(name)) capabilities.set_flag(capability);
                break;
            case CapabilityKind::Number:
                if (const int value = entry.number(name); value >= 0) {
                    capabilities.set_number(capability, value);
                }
                break;
        }
    }
    return capabilities;
}

bool read_terminfo(const std::string& type, const std::function<void(const TerminfoEntry&)>& read) {
    // With somewhere to say why, setupterm answers 0 (OK) instead of ending the program.
    int found = 0;
    if (setupterm(type.c_str(), STDOUT_FILENO, &found) != 0) return false;
    // Once read, the entry is let go, and no terminal is current any more (tparm, which
    // fills in the capabilities, needs none).
    struct LetGo {
        ~LetGo() { del_curterm(set_curterm(nullptr)); }
    } let_go;
    read(TerminfoEntry{});
    return true;
}

std::optional<std::string> expand(const std::string& capability, int first, int second) {
    // Only % begins something that tiparm fills in; a capability without one is its own
    // expansion. Left out of tiparm, which keeps every format it is given for good (some
    // 250 bytes each), half the program's capabilities cost no memory there.
    const bool has_parameters = capability.find('%') != std::string::npos;
    const char* expanded =
        has_parameters ? tiparm(capability.c_str(), first, second) : capability.c_str();
    if (expanded == nullptr) return std::nullopt;
    const std::string_view filled = expanded;
    std::string out;
    out.reserve(filled.size());
    for (std::size_t i = 0; i < filled.size();) {
        if (const std::size_t delay = delay_length(filled.substr(i))) {
            i += delay;
        } else {
            out += filled[i++];
        }
    }
    return out;
}

std::string sequence(const Capabilities& capabilities, Capability capability, int first,
                     int second) {
    if (!capabilities.has(capability)) return {};
    return expand(capabilities.string(capability), first, second).value_or(std::string());
}

// Enough for every move and colour a picture of 80x30 cells uses often.
constexpr std::size_t kExpansionsKept = 512;

ExpansionCache::ExpansionCache(Capabilities capabilities)
    : m_capabilities(std::move(capabilities)) {
    // Reserved at once, so that the table never leaves the smaller ones it grew out of
    // behind; only the part filled is ever touched.
    m_kept.reserve(kExpansionsKept);
}

std::optional<std::string> ExpansionCache::expand(Capability capability, int first, int second) {
    if (!m_capabilities.has(capability)) return std::nullopt;
    const Key key{capability, first, second};
    const auto at = std::lower_bound(m_kept.begin(), m_kept.end(), key,
                                     [](const Kept& kept, const Key& k) { return kept.key < k; });
    if (at != m_kept.end() && at->key == key) {
        if (at->malformed) return std::nullopt;
        return m_bytes.substr(at->start, at->length);
    }
    std::optional<std::string> expanded =
        brix::expand(m_capabilities.string(capability), first, second);
    if (m_kept.size() < kExpansionsKept) keep(at, key, expanded);
    return expanded;
}

void ExpansionCache::keep(std::vector<Kept>::const_iterator at, const Key& key,
                          const std::optional<std::string>& expanded) {
    const std::size_t length = expanded ? expanded->size() : 0;
    // One too long for its place in the table is filled in each time.
    if (length > std::numeric_limits<std::uint16_t>::max() ||
        m_bytes.size() + length > std::numeric_limits<std::uint32_t>::max()) {
        return;
    }
    m_kept.insert(at, Kept{key, static_cast<std::uint32_t>(m_bytes.size()),
                           static_cast<std::uint16_t>(length), !expanded});
    if (expanded) m_bytes += *expanded;
}

}  // namespace brix
