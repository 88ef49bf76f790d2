#pragma once

#include <optional>
#include <string_view>

#include "console/frontend.h"
#include "keyboard/pc_keyboard.h"

namespace brix {

// What the page's keydown handler sees of a KeyboardEvent: `key` is the key's meaning
// under the user's layout (a character, or a name such as "ArrowUp"), `code` the physical
// key ("KeyA", "Digit1", "Numpad1").
struct BrowserKeyEvent {
    std::string_view key;
    std::string_view code;
    Modifiers modifiers;
    bool meta = false;
};

// The PC key that a keydown gives the console: a key, or a character that code page 437
// lacks (refused with the console's beep). Nothing for keys that are no key of the PC
// (a modifier alone, a dead key, the Meta key's shortcuts) and for Ctrl+V, the browser's
// paste: those are left to the browser, while everything else is the system's alone and
// the page prevents the browser's own use.
std::optional<Input> browser_key(const BrowserKeyEvent& event);

}  // namespace brix
