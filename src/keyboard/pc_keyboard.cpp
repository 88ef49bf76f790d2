/*
 * Turns named keys, typed characters and UTF-8 text into the key codes of a PC. Named keys go
 * through pc_key, and characters through typed_key, alt_key or control_key according to the
 * modifier held. Text takes another path: pasted_keys cuts it into characters with
 * take_utf8_character and hands each to text_character_input, which falls back on typed_key for
 * anything that is not a control code. No state is kept between calls.
 */
#include "keyboard/pc_keyboard.h"

#include <array>

#include "console/cp437.h"

namespace brix {
namespace {

// The letter keys' scan codes, a to z.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Alt with 1 to 9 and 0 on the top row: 0x78 to 0x81.
constexpr std::uint8_t kAltOneScanCode = 0x78;

// Relies on F1 to F12 standing together and in order in PcKey, as do function_number and
// function_key.
bool is_function_key(PcKey key) {
    return key >= PcKey::F1 && key <= PcKey::F12;
}

int function_number(PcKey key) {
    return static_cast<int>(key) - static_cast<int>(PcKey::F1) + 1;
}

// F1 to F10 have consecutive codes, F11 and F12 separate ones: F5 gives 0x3B + 4 = 0x3F, and
// shifted 0x54 + 4 = 0x58.
Key function_key_code(int number, bool shifted) {
    if (shifted) {
        if (number <= 10) return Key::scan_code(static_cast<std::uint8_t>(0x54 + number - 1));
        return Key::scan_code(number == 11 ? 0x87 : 0x88);
    }
    if (number <= 10) return Key::scan_code(static_cast<std::uint8_t>(0x3B + number - 1));
    return number == 11 ? keys::kF11 : keys::kF12;
}

// Counts from 0 and knows just the unaccented letters, so alt_key passes an accented one on to
// typed_key.
std::optional<int> letter_index(char32_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a');
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A');
    return std::nullopt;
}

}  // namespace

// The number must be 1 to 12; it is not checked, and another value would name a different key or
// none.
PcKey function_key(int number) {
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + number - 1);
}

Key pc_key(PcKey key, Modifiers modifiers) {
    if (is_function_key(key)) return function_key_code(function_number(key), modifiers.shift);
    switch (key) {
        case PcKey::Escape: return keys::kEscape;
        case PcKey::Backspace: return keys::kBackspace;
        case PcKey::Tab: return modifiers.shift ? Key::scan_code(0x0F) : keys::kTab;
        case PcKey::Enter: return keys::kEnter;
        case PcKey::Up: return keys::kUp;
        case PcKey::Down: return keys::kDown;
        case PcKey::Left: return keys::kLeft;
        case PcKey::Right: return keys::kRight;
        case PcKey::Home: return keys::kHome;
        case PcKey::End: return keys::kEnd;
        case PcKey::PageUp: return keys::kPageUp;
        case PcKey::PageDown: return keys::kPageDown;
        case PcKey::Insert: return keys::kInsert;
        case PcKey::Delete: return keys::kDelete;
        case PcKey::KeypadCentre: return Key::scan_code(0x4C);
        default: break;
    }
    // Reached for a value that is no listed key; the result is a default Key.
    return {};
}

std::optional<Key> typed_key(char32_t character) {
    if (character >= 0x20 && character < 0x7F) {
        return Key::character(static_cast<std::uint8_t>(character));
    }
    const std::optional<std::uint8_t> code = unicode_to_cp437(character);
    // Codes below 0x7F are turned down here because printable ASCII has already returned above;
    // what remains are pictures such as the note sign, whose code 13 would act as Enter.
    if (code && *code >= 0x7F) return Key::character(*code);
    return std::nullopt;
}

std::optional<Key> alt_key(char32_t character) {
    // Must come before the digit range, which starts at 2 for this reason. Alt with 5 gives 0x78 +
    // 4 = 0x7C.
    if (character == '1') return keys::kCtrlA;
    if (character >= '2' && character <= '9') {
        return Key::scan_code(static_cast<std::uint8_t>(kAltOneScanCode + (character - '1')));
    }
    // On the top row 0 follows 9, so it takes the tenth code, 0x81, not the one before 1.
    if (character == '0') return Key::scan_code(kAltOneScanCode + 9);
    if (const std::optional<int> letter = letter_index(character)) {
        return Key::scan_code(kLetterScanCodes[static_cast<std::size_t>(*letter)]);
    }
    return typed_key(character);
}

std::optional<Key> control_key(char32_t character) {
    if (const std::optional<int> letter = letter_index(character)) {
        return Key::character(static_cast<std::uint8_t>(*letter + 1));
    }
    // These three follow Z in ASCII, so the codes run on: [ gives 27 and ] gives 29.
    if (character >= '[' && character <= ']') {
        return Key::character(static_cast<std::uint8_t>(character - '[' + 27));
    }
    return std::nullopt;
}

std::optional<Input> text_character_input(char32_t character) {
    constexpr char32_t kDel = 0x7F;
    if (character == 0) return std::nullopt;
    // Tested before the general control codes, which would otherwise make it code 10. A carriage
    // return needs no case, as its own code 13 is Enter.
    if (character == '\n') return Input::of(keys::kEnter);
    if (character == kDel) return Input::of(keys::kBackspace);
    if (character < 0x20) return Input::of(Key::character(static_cast<std::uint8_t>(character)));
    // An empty typed_key result still goes to Input::typed, so the character counts as refused
    // instead of vanishing as NUL does.
    return Input::typed(typed_key(character));
}

std::vector<Input> pasted_keys(std::string_view utf8) {
    // Room for a key a byte, so that no growing leaves a copy of the keys behind.
    std::vector<Input> inputs;
    inputs.reserve(utf8.size());
    while (!utf8.empty()) {
        // Removes at least one byte even from malformed text, so the loop ends.
        const char32_t character = take_utf8_character(utf8);
        if (character == '\r' && utf8.starts_with('\n')) continue;  // the Enter is the LF's
        if (const std::optional<Input> input = text_character_input(character)) {
            inputs.push_back(*input);
        }
    }
    return inputs;
}

// The lead byte tells how many continuation bytes follow and supplies the top bits; each
// continuation byte adds six more. C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9. ASCII needs
// none and returns as it is.
char32_t take_utf8_character(std::string_view& text) {
    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    int needed = 0;
    char32_t value = lead;
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        value = lead & 0x07U;
    } else if (lead >= 0x80) {
        return kNotACharacter;
    }
    for (; needed > 0; --needed) {
        // Checked before the byte is removed, so C3 followed by "A" gives kNotACharacter and the
        // next call reads the "A".
        if (text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0U) != 0x80) {
            return kNotACharacter;
        }
        value = (value << 6) | (static_cast<unsigned char>(text.front()) & 0x3FU);
        text.remove_prefix(1);
    }
    return value;
}

}  // namespace brix
