#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "console/frontend.h"
#include "console/key.h"

namespace brix {

// The keys of a PC keyboard that the console knows by their scan codes, or by a control
// code of their own. Every front end names the key that was pressed and its modifiers;
// what the PC makes of them is decided here, once.
enum class PcKey : std::uint8_t {
    Escape,
    Backspace,
    Tab,
    Enter,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    KeypadCentre,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// The PC's key for a key without a character of its own. Shift gives the shifted
// function keys and Shift+Tab; other modifiers change nothing.
Key pc_key(PcKey key, Modifiers modifiers = {});

// The function key F1 to F12.
PcKey function_key(int number);

// A typed character as the PC gives it: its code page 437 code, or nothing when the code
// page has no such character. Pictures of the control codes (a note sign, an arrow) do not
// count as those codes, so pasted text never presses Enter or Ctrl+C.
std::optional<Key> typed_key(char32_t character);

// Alt held while a character key is typed. Alt with 1 gives code 1, the Clock's way out, as
// Alt with the keypad's 1 does on a PC; Alt with another digit or with a letter gives only
// that key's scan code, which types nothing. Alt with any other key changes nothing.
std::optional<Key> alt_key(char32_t character);

// Ctrl held while a character key is typed: a letter in either case gives its control
// code, Ctrl+A 1 to Ctrl+Z 26, and [ \ ] give 27 to 29; any other key has none.
std::optional<Key> control_key(char32_t character);

// A character of text as a terminal sends it, typed or pasted: a control code is the key of
// its code (Enter 13, Tab 9, Escape 27, Ctrl+A 1), a line feed is Enter and DEL Backspace,
// NUL gives nothing, and any other character is its typed_key, or refused.
std::optional<Input> text_character_input(char32_t character);

// The keys of a pasted text in UTF-8, as a terminal's bracketed paste gives them: each
// character as text_character_input has it, a line break of CR and LF one Enter. Text has
// no modifiers: its Escape is the key, never the start of an Alt combination. The caller
// wipes the keys once taken, since a paste may hold a password.
std::vector<Input> pasted_keys(std::string_view utf8);

// What a malformed byte sequence reads as: the replacement character, which code page 437
// lacks, so that it is refused as a key.
inline constexpr char32_t kNotACharacter = 0xFFFD;

// Takes one UTF-8 character from the front of a non-empty `text`. A byte that cannot start
// one, or a character cut short, gives kNotACharacter and leaves what cut it short.
char32_t take_utf8_character(std::string_view& text);

}  // namespace brix
