#include "browser_keys/browser_key.h"

#include <array>
#include <utility>

#include "console/utf8.h"

namespace brix {
namespace {

constexpr Key kCtrlV = Key::character(22);

constexpr std::array<std::pair<std::string_view, PcKey>, 15> kNamedKeys = {{
    {"Escape", PcKey::Escape},
    {"Backspace", PcKey::Backspace},
    {"Tab", PcKey::Tab},
    {"Enter", PcKey::Enter},
    {"ArrowUp", PcKey::Up},
    {"ArrowDown", PcKey::Down},
    {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},
    {"End", PcKey::End},
    {"PageUp", PcKey::PageUp},
    {"PageDown", PcKey::PageDown},
    {"Insert", PcKey::Insert},
    {"Delete", PcKey::Delete},
    {"Clear", PcKey::KeypadCentre},  // the keypad's 5 without Num Lock
}};

std::optional<PcKey> named_key(std::string_view name) {
    for (const auto& [key_name, key] : kNamedKeys) {
        if (key_name == name) return key;
    }
    // "F1" to "F12".
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        int number = 0;
        for (const char digit : name.substr(1)) {
            if (digit < '0' || digit > '9') return std::nullopt;
            number = number * 10 + (digit - '0');
        }
        if (number >= 1 && number <= 12 && name[1] != '0') return function_key(number);
    }
    return std::nullopt;
}

// The one Unicode character that a key's text is, if it is one: names such as "Shift" or
// "Dead" are longer.
std::optional<char32_t> single_character(std::string_view utf8) {
    if (utf8.empty()) return std::nullopt;
    const std::optional<char32_t> character = take_utf8_character(utf8);
    if (!utf8.empty()) return std::nullopt;
    return character;
}

// The character of a physical digit or letter key, whatever the layout makes of it with
// Alt held: the PC's Alt combinations belong to the keys, not to what they type.
std::optional<char32_t> physical_character(std::string_view code) {
    for (const std::string_view prefix : {"Digit", "Numpad", "Key"}) {
        if (code.size() == prefix.size() + 1 && code.starts_with(prefix)) {
            const char c = code.back();
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return c;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<Input> browser_key(const BrowserKeyEvent& event) {
    if (event.meta) return std::nullopt;
    const Modifiers& held = event.modifiers;
    // Ctrl with Alt is AltGr on many layouts: the character it types is what counts.
    const bool alt_graph = held.ctrl && held.alt;
    const bool alt = held.alt && !alt_graph;
    // Before the key's name: the keypad's 1 is "End" without Num Lock.
    if (alt) {
        if (const std::optional<char32_t> physical = physical_character(event.code)) {
            return Input::typed(alt_key(*physical));
        }
    }
    if (const std::optional<PcKey> key = named_key(event.key)) return Input::of(pc_key(*key, held));

    const std::optional<char32_t> character = single_character(event.key);
    if (!character) return std::nullopt;
    if (alt) return Input::typed(alt_key(*character));
    if (held.ctrl && !alt_graph) {
        // Ctrl with a letter is its control code, Ctrl+A code 1 and Ctrl+C code 3, and
        // Ctrl with [ \ ] gives 27 to 29; Ctrl with anything else stays the browser's (Ctrl
        // and + to zoom). A layout without Latin letters still has them on its keys.
        std::optional<Key> control = control_key(*character);
        if (const std::optional<char32_t> physical = physical_character(event.code);
            !control && physical) {
            control = control_key(*physical);
        }
        // Ctrl+V is the browser's paste, which the page takes as typed text; its code 22
        // is no key of the system.
        if (!control || *control == kCtrlV) return std::nullopt;
        return Input::of(*control);
    }
    return Input::typed(typed_key(*character));
}

}  // namespace brix
