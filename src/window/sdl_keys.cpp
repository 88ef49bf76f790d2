#include "window/sdl_keys.h"

#include "console/utf8.h"
#include "keyboard/pc_keyboard.h"

namespace brix {
namespace {

bool is_enter(SDL_Keycode key) {
    return key == SDLK_RETURN || key == SDLK_RETURN2 || key == SDLK_KP_ENTER;
}

std::optional<PcKey> named_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE: return PcKey::Escape;
        case SDLK_BACKSPACE: return PcKey::Backspace;
        case SDLK_TAB: return PcKey::Tab;
        case SDLK_UP: return PcKey::Up;
        case SDLK_DOWN: return PcKey::Down;
        case SDLK_LEFT: return PcKey::Left;
        case SDLK_RIGHT: return PcKey::Right;
        case SDLK_HOME: return PcKey::Home;
        case SDLK_END: return PcKey::End;
        case SDLK_PAGEUP: return PcKey::PageUp;
        case SDLK_PAGEDOWN: return PcKey::PageDown;
        case SDLK_INSERT: return PcKey::Insert;
        case SDLK_DELETE: return PcKey::Delete;
        default: break;
    }
    if (is_enter(key)) return PcKey::Enter;
    if (key >= SDLK_F1 && key <= SDLK_F12) return function_key(static_cast<int>(key - SDLK_F1) + 1);
    return std::nullopt;
}

// The keypad's keys as the PC reads them with Num Lock off: the editing keys.
std::optional<PcKey> keypad_editing_key(SDL_Keycode key) {
    switch (key) {
        case SDLK_KP_7: return PcKey::Home;
        case SDLK_KP_8: return PcKey::Up;
        case SDLK_KP_9: return PcKey::PageUp;
        case SDLK_KP_4: return PcKey::Left;
        case SDLK_KP_5: return PcKey::KeypadCentre;
        case SDLK_KP_6: return PcKey::Right;
        case SDLK_KP_1: return PcKey::End;
        case SDLK_KP_2: return PcKey::Down;
        case SDLK_KP_3: return PcKey::PageDown;
        case SDLK_KP_0: return PcKey::Insert;
        case SDLK_KP_PERIOD: return PcKey::Delete;
        default: return std::nullopt;
    }
}

bool is_keypad_digit(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_9) || key == SDLK_KP_0;
}

// Keys that type a character carry its Unicode value (unshifted) as their key code.
bool types_a_character(SDL_Keycode key) {
    return key >= 0x20 && key != 0x7F && (key & SDLK_SCANCODE_MASK) == 0;
}

// F11 held with Shift, Ctrl or Alt stays Brix's key, and so does Enter with Ctrl and Alt,
// which is AltGr on some systems. The locks are no part of a key: F11 with Num Lock on is
// still F11 alone.
bool toggles_full_screen(SDL_Keycode key, const Modifiers& modifiers) {
    if (key == SDLK_F11) return !modifiers.shift && !modifiers.ctrl && !modifiers.alt;
    return is_enter(key) && modifiers.alt && !modifiers.ctrl;
}

}  // namespace

KeyDown key_down_input(SDL_Keycode key, std::uint16_t mod) {
    const Modifiers modifiers{.shift = (mod & KMOD_SHIFT) != 0,
                              .ctrl = (mod & KMOD_CTRL) != 0,
                              .alt = (mod & KMOD_LALT) != 0};
    if (toggles_full_screen(key, modifiers))
        return {.input = std::nullopt, .takes_its_text = true, .toggles_full_screen = true};
    // Alt with the keypad's 1 is the PC's code 1 whether Num Lock is on or not; Alt with
    // the other keypad digits types nothing here.
    if (modifiers.alt && !modifiers.ctrl && is_keypad_digit(key)) {
        if (key == SDLK_KP_1) return {Input::of(keys::kCtrlA), true};
        return {std::nullopt, true};
    }
    if (const std::optional<PcKey> pc = named_key(key))
        return {Input::of(pc_key(*pc, modifiers)), true};
    if ((mod & KMOD_NUM) == 0) {
        if (const std::optional<PcKey> pc = keypad_editing_key(key)) {
            return {Input::of(pc_key(*pc, modifiers)), true};
        }
    }
    if (!types_a_character(key)) return {};
    if (modifiers.alt && !modifiers.ctrl)
        return {Input::typed(alt_key(static_cast<char32_t>(key))), true};
    if (modifiers.ctrl && !modifiers.alt) {
        // Ctrl with a key that has no control code types nothing.
        const std::optional<Key> control = control_key(static_cast<char32_t>(key));
        return {control ? std::optional<Input>(Input::of(*control)) : std::nullopt, true};
    }
    // Ctrl and Alt together are AltGr on some systems: the layout's character.
    return {};
}

void text_input(std::string_view utf8, KeyQueue<Input>& inputs) {
    while (!utf8.empty()) {
        const std::optional<char32_t> character = take_utf8_character(utf8);
        inputs.push(Input::typed(character ? typed_key(*character) : std::nullopt));
    }
}

}  // namespace brix
