/*
 * Turns a terminal type into the data the program keeps from its terminfo entry: capabilities, key
 * sequences and mouse support. The lookup with a fallback runs the plain lookup on one type after
 * another until one succeeds, and the size comes from capabilities already read.
 */
#include "terminal/terminal_entry.h"

#include <utility>

#include "keyboard/pc_keyboard.h"

namespace brix {
namespace {

std::vector<KeySequence> read_entry_keys(const TerminfoEntry& entry) {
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
    // Names are looked up one by one, and two that share a sequence both add it, in the order of
    // the calls.
    const auto add = [&](const char* name, Key key) {
        std::string sequence = entry.string(name);
        // Only escape sequences: a key that sends a control code (kbs) is that code.
        if (sequence.size() >= 2 && sequence[0] == '\x1b') keys.push_back({sequence, key});
    };
    for (const auto& [name, key] : named) add(name, key);
    // kf13 to kf24 are the shifted F1 to F12.
    for (int n = 1; n <= 24; ++n) {
        const std::string name = "kf" + std::to_string(n);
        // The remainder wraps the number after 12: kf12 gives F12 plain, kf13 gives F1 with Shift,
        // and kf24 gives F12 with Shift.
        add(name.c_str(), pc_key(function_key((n - 1) % 12 + 1), {.shift = n > 12}));
    }
    return keys;
}

}  // namespace

std::optional<TerminalEntry> read_entry(const std::string& type) {
    std::optional<TerminalEntry> read;
    // The result is set only inside the callback, so it stays empty when no entry is passed to it.
    read_terminfo(type, [&](const TerminfoEntry& entry) {
        read = TerminalEntry{read_capabilities(entry), read_entry_keys(entry),
                             !entry.string("kmous").empty() || type.starts_with("xterm")};
    });
    return read;
}

std::optional<TerminalEntry> read_entry_or_nearest(const std::string& type) {
    if (type.empty()) return std::nullopt;
    if (std::optional<TerminalEntry> entry = read_entry(type)) return entry;
    for (const char* nearest : {"xterm-256color", "xterm"}) {
        // The fallback's name is passed on, not the type asked for, so an entry found here has
        // reports_mouse set whatever its kmous says: both names start with "xterm".
        if (std::optional<TerminalEntry> entry = read_entry(nearest)) return entry;
    }
    return std::nullopt;
}

TerminalSize entry_size(const Capabilities& capabilities) {
    const auto number = [&](Capability capability) {
        // Each dimension falls back to 0 on its own: an entry with 80 columns but no lines gives 0
        // by 80, so a caller must check both.
        return capabilities.has(capability) ? capabilities.number(capability) : 0;
    };
    return {number(Capability::lines), number(Capability::cols)};
}

}  // namespace brix
