#include "terminal/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "keyboard/pc_keyboard.h"

namespace brix {
namespace {

std::string string_capability(const char* name) {
    const char* value = tigetstr(name);
    // (char*)-1 answers a name that is no string capability.
    if (value == nullptr || reinterpret_cast<std::intptr_t>(value) == -1) return {};
    return value;
}

bool flag_capability(const char* name) {
    return tigetflag(name) > 0;
}

int number_capability(const char* name) {
    return tigetnum(name);
}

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

Capabilities read_capabilities() {
    Capabilities c;
    const std::pair<std::string*, const char*> strings[] = {
        {&c.cup, "cup"},     {&c.hpa, "hpa"},     {&c.vpa, "vpa"},     {&c.cuf1, "cuf1"},
        {&c.cub1, "cub1"},   {&c.cud1, "cud1"},   {&c.cuu1, "cuu1"},   {&c.cuf, "cuf"},
        {&c.cub, "cub"},     {&c.cud, "cud"},     {&c.cuu, "cuu"},     {&c.cr, "cr"},
        {&c.home, "home"},   {&c.clear, "clear"}, {&c.el, "el"},       {&c.ech, "ech"},
        {&c.setaf, "setaf"}, {&c.setab, "setab"}, {&c.sgr0, "sgr0"},   {&c.bold, "bold"},
        {&c.civis, "civis"}, {&c.cnorm, "cnorm"}, {&c.bel, "bel"},     {&c.rmam, "rmam"},
        {&c.smam, "smam"},   {&c.smcup, "smcup"}, {&c.rmcup, "rmcup"},
    };
    for (const auto& [field, name] : strings) *field = string_capability(name);
    c.am = flag_capability("am");
    c.xenl = flag_capability("xenl");
    c.bce = flag_capability("bce");
    c.colors = number_capability("colors");
    c.default_rows = number_capability("lines");
    c.default_cols = number_capability("cols");
    return c;
}

std::vector<KeySequence> read_entry_keys() {
    constexpr Modifiers kShift{.shift = true};
    // The keys the console knows, with the shifted ones that have no PC key of their own
    // (Shift+Up is Up) and the corners of the keypad.
    const std::pair<const char*, Key> named[] = {
        {"kcuu1", pc_key(PcKey::Up)},         {"kri", pc_key(PcKey::Up)},
        {"kcud1", pc_key(PcKey::Down)},       {"kind", pc_key(PcKey::Down)},
        {"kcub1", pc_key(PcKey::Left)},       {"kLFT", pc_key(PcKey::Left)},
        {"kcuf1", pc_key(PcKey::Right)},      {"kRIT", pc_key(PcKey::Right)},
        {"khome", pc_key(PcKey::Home)},       {"kHOM", pc_key(PcKey::Home)},
        {"ka1", pc_key(PcKey::Home)},         {"kend", pc_key(PcKey::End)},
        {"kEND", pc_key(PcKey::End)},         {"kll", pc_key(PcKey::End)},
        {"kc1", pc_key(PcKey::End)},          {"kpp", pc_key(PcKey::PageUp)},
        {"kPRV", pc_key(PcKey::PageUp)},      {"ka3", pc_key(PcKey::PageUp)},
        {"knp", pc_key(PcKey::PageDown)},     {"kNXT", pc_key(PcKey::PageDown)},
        {"kc3", pc_key(PcKey::PageDown)},     {"kich1", pc_key(PcKey::Insert)},
        {"kIC", pc_key(PcKey::Insert)},       {"kdch1", pc_key(PcKey::Delete)},
        {"kDC", pc_key(PcKey::Delete)},       {"kb2", pc_key(PcKey::KeypadCentre)},
        {"kcbt", pc_key(PcKey::Tab, kShift)}, {"kent", pc_key(PcKey::Enter)},
    };
    std::vector<KeySequence> keys;
    const auto add = [&](const char* name, Key key) {
        std::string sequence = string_capability(name);
        // Only escape sequences: a key that sends a control code (kbs) is that code.
        if (sequence.size() >= 2 && sequence[0] == '\x1b') keys.push_back({sequence, key});
    };
    for (const auto& [name, key] : named) add(name, key);
    // kf13 to kf24 are the shifted F1 to F12.
    for (int n = 1; n <= 24; ++n) {
        const std::string name = "kf" + std::to_string(n);
        add(name.c_str(), pc_key(function_key((n - 1) % 12 + 1), {.shift = n > 12}));
    }
    return keys;
}

}  // namespace

std::optional<TerminalEntry> read_entry(const std::string& type) {
    // With somewhere to say why, setupterm answers 0 (OK) instead of ending the program.
    int found = 0;
    if (setupterm(type.c_str(), STDOUT_FILENO, &found) != 0) return std::nullopt;
    TerminalEntry entry{read_capabilities(), read_entry_keys()};
    // All that is needed is read: the entry is let go, and no terminal is current any
    // more (tparm, which fills in the capabilities, needs none).
    del_curterm(set_curterm(nullptr));
    return entry;
}

std::optional<TerminalEntry> read_entry_or_nearest(const std::string& type) {
    if (type.empty()) return std::nullopt;
    if (std::optional<TerminalEntry> entry = read_entry(type)) return entry;
    for (const char* nearest : {"xterm-256color", "xterm"}) {
        if (std::optional<TerminalEntry> entry = read_entry(nearest)) return entry;
    }
    return std::nullopt;
}

std::string expand(const std::string& capability, int first, int second) {
    if (capability.empty()) return {};
    const char* expanded = tiparm(capability.c_str(), first, second);
    if (expanded == nullptr) return {};  // a malformed capability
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

// Enough for every move and colour a picture of 80x30 cells uses often.
constexpr std::size_t kExpansionsKept = 512;

std::size_t ExpansionCache::KeyHash::operator()(const Key& key) const {
    const std::size_t where = std::hash<const std::string*>{}(key.capability);
    const auto params = static_cast<std::size_t>(static_cast<unsigned>(key.first)) * 65599U +
                        static_cast<unsigned>(key.second);
    return where ^ (params * 0x9E3779B97F4A7C15U);
}

const std::string& ExpansionCache::expand(const std::string& capability, int first, int second) {
    const Key key{&capability, first, second};
    if (const auto it = m_expanded.find(key); it != m_expanded.end()) return it->second;
    std::string expanded = brix::expand(capability, first, second);
    if (m_expanded.size() >= kExpansionsKept) {
        m_not_kept = std::move(expanded);
        return m_not_kept;
    }
    return m_expanded.emplace(key, std::move(expanded)).first->second;
}

}  // namespace brix
