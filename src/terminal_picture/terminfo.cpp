#include "terminal_picture/terminfo.h"

#include <term.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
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

}  // namespace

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
    for (const auto& [field, name] : strings) *field = entry.string(name);
    c.am = entry.flag("am");
    c.xenl = entry.flag("xenl");
    c.bce = entry.flag("bce");
    c.colors = entry.number("colors");
    c.default_rows = entry.number("lines");
    c.default_cols = entry.number("cols");
    return c;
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
