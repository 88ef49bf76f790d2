#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>

#include "console/frontend.h"
#include "console/key_queue.h"

namespace brix {

// What a key-down event of SDL means on the PC. A key that types a character is left to
// the text event that SDL sends right after it, since only that knows the keyboard layout;
// the keys without a character, and the keys held with Ctrl or Alt, are read here. F11 on
// its own and Alt+Enter are the window's: they switch it in and out of full screen and never
// reach Brix, which loses nothing by it: Alt+Enter is only Enter to it, and it reads no F11.
struct KeyDown {
    // Delivered at once; nothing when the key is left to its text, or types nothing.
    std::optional<Input> input;
    // The text event of the same press is not typed a second time.
    bool takes_its_text = false;
    // The press switches the window between full screen and its size.
    bool toggles_full_screen = false;
};

// `mod` is SDL's modifier state of the event. The left Alt key is Alt; the right one is
// left to the layout, where it is often AltGr and types characters of its own.
KeyDown key_down_input(SDL_Keycode key, std::uint16_t mod);

// Queues the characters of a text event (UTF-8), each as the code page 437 key that types
// it, or refused when the code page has no such character.
void text_input(std::string_view utf8, KeyQueue<Input>& inputs);

}  // namespace brix
