/*
 * Checks how SDL's key-down and text events turn into Brix's input, without opening a window. The
 * first two tests call key_down_input with a keycode and modifiers and look at the three parts of
 * its answer: the input, whether the press takes its text, and whether it toggles full screen. The
 * last two feed UTF-8 to text_input through a queue and look at what comes out. Both kinds compare
 * inputs as strings made by describe, so a failure prints readable values. The tables are the
 * specification: each row names its case, and the name is printed when the row fails.
 */
#include "window/sdl_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "keyboard/pc_keyboard.h"
#include "support/utf8_cases.h"

namespace brix {
namespace {

// Gives the code and the scan for a key and the row and column for a press; inputs of the other
// kinds are told apart by their kind alone. Two inputs with the same description count as equal in
// these tests, so a new field that matters has to be added here.
std::string describe(const std::optional<Input>& input) {
    if (!input) return "nothing";
    switch (input->kind) {
        case Input::Kind::Key:
            return "key " + std::to_string(input->key.code) + "/" + std::to_string(input->key.scan);
        case Input::Kind::Refused: return "refused";
        case Input::Kind::Timeout: return "timeout";
        case Input::Kind::Closed: return "closed";
        case Input::Kind::Press:
            return "press " + std::to_string(input->cell.row) + "," +
                   std::to_string(input->cell.col);
    }
    // Reached only if the kind is none of those listed; the switch has no default, so that a
    // compiler can warn when a kind is added.
    return "?";
}

// What a text event queues, described input after input.
std::string typed_text(std::string_view utf8) {
    // The queue is drained until take() gives nothing, so surplus inputs show up as well as
    // missing ones. Each input ends with "; ", the last one too, and the expected strings below
    // must be built the same way.
    KeyQueue<Input> inputs;
    text_input(utf8, inputs);
    std::string typed;
    while (const std::optional<Input> input = inputs.take()) typed += describe(*input) + "; ";
    return typed;
}

// The rows pair near neighbours whose answers differ. Ctrl+Shift+Z gives character 26, as Z is the
// 26th letter, while Ctrl+1 gives nothing. Alt+q gives scan code 0x10, but with right Alt, or with
// Ctrl and Alt together, q is left to its text, as AltGr types characters on many layouts. Enter
// stays a key under both.
TEST(SdlKeys, KeyDownGivesThePcKeyOrLeavesTheKeyToItsText) {
    constexpr std::uint16_t kNone = KMOD_NONE;
    constexpr std::uint16_t kNum = KMOD_NUM;
    // Empty, just like std::nullopt; the name marks rows where the character is expected from the
    // text event that follows.
    const std::optional<Input> to_text;
    const struct {
        const char* what;
        // The key without its modifiers: Shift+a is still 'a' here, and the capital comes only
        // with the text.
        SDL_Keycode key;
        std::uint16_t mod;
        std::optional<Input> input;
        // True where a text event that follows must be dropped. With Alt+1 the key is already
        // delivered, so letting the text "1" through would type a second one; Ctrl+1 delivers
        // nothing, and its text is dropped too.
        bool takes_its_text;
    } cases[] = {
        {"Enter", SDLK_RETURN, kNone, Input::of(keys::kEnter), true},
        {"keypad Enter", SDLK_KP_ENTER, kNum, Input::of(keys::kEnter), true},
        {"Backspace", SDLK_BACKSPACE, kNone, Input::of(keys::kBackspace), true},
        {"Tab", SDLK_TAB, kNone, Input::of(keys::kTab), true},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, Input::of(Key::scan_code(0x0F)), true},
        {"Escape", SDLK_ESCAPE, kNone, Input::of(keys::kEscape), true},
        {"Up", SDLK_UP, kNone, Input::of(keys::kUp), true},
        {"Home", SDLK_HOME, kNone, Input::of(keys::kHome), true},
        {"Page Down", SDLK_PAGEDOWN, kNone, Input::of(keys::kPageDown), true},
        {"Insert", SDLK_INSERT, kNone, Input::of(keys::kInsert), true},
        {"Delete", SDLK_DELETE, kNone, Input::of(keys::kDelete), true},
        {"F1", SDLK_F1, kNone, Input::of(keys::kF1), true},
        {"F10", SDLK_F10, kNone, Input::of(Key::scan_code(0x44)), true},
        {"F12", SDLK_F12, kNone, Input::of(keys::kF12), true},
        {"Shift+F1", SDLK_F1, KMOD_RSHIFT, Input::of(Key::scan_code(0x54)), true},
        {"Shift+F11", SDLK_F11, KMOD_LSHIFT, Input::of(Key::scan_code(0x87)), true},
        {"Ctrl+F11", SDLK_F11, KMOD_LCTRL, Input::of(keys::kF11), true},
        {"Alt+F11", SDLK_F11, KMOD_LALT, Input::of(keys::kF11), true},
        {"a", 'a', kNone, to_text, false},
        {"Shift+a", 'a', KMOD_LSHIFT, to_text, false},
        {"space", ' ', kNone, to_text, false},
        {"a German key", 0xE4, kNone, to_text, false},
        {"Ctrl+A", 'a', KMOD_LCTRL, Input::of(keys::kCtrlA), true},
        {"Ctrl+C", 'c', KMOD_RCTRL, Input::of(keys::kCtrlC), true},
        {"Ctrl+Shift+Z", 'z', KMOD_LCTRL | KMOD_LSHIFT, Input::of(Key::character(26)), true},
        {"Ctrl+[", '[', KMOD_LCTRL, Input::of(keys::kEscape), true},
        {"Ctrl+1 types nothing", '1', KMOD_LCTRL, std::nullopt, true},
        {"Alt+1", '1', KMOD_LALT, Input::of(keys::kCtrlA), true},
        {"Alt+2", '2', KMOD_LALT, Input::of(Key::scan_code(0x79)), true},
        {"Alt+0", '0', KMOD_LALT, Input::of(Key::scan_code(0x81)), true},
        {"Alt+q", 'q', KMOD_LALT, Input::of(Key::scan_code(0x10)), true},
        {"Alt+;", ';', KMOD_LALT, Input::of(Key::character(';')), true},
        {"AltGr+Enter", SDLK_RETURN, KMOD_RALT, Input::of(keys::kEnter), true},
        {"Ctrl+Alt+Enter", SDLK_RETURN, KMOD_LCTRL | KMOD_LALT, Input::of(keys::kEnter), true},
        {"AltGr+q", 'q', KMOD_RALT, to_text, false},
        {"Ctrl+Alt+q", 'q', KMOD_LCTRL | KMOD_LALT, to_text, false},
        {"Alt with the keypad's 1", SDLK_KP_1, KMOD_LALT | kNum, Input::of(keys::kCtrlA), true},
        {"Alt with the keypad's 1, Num Lock off", SDLK_KP_1, KMOD_LALT, Input::of(keys::kCtrlA),
         true},
        {"Alt with the keypad's 2", SDLK_KP_2, KMOD_LALT | kNum, std::nullopt, true},
        {"the keypad's 1", SDLK_KP_1, kNum, to_text, false},
        {"the keypad's 1, Num Lock off", SDLK_KP_1, kNone, Input::of(keys::kEnd), true},
        {"the keypad's 8, Num Lock off", SDLK_KP_8, kNone, Input::of(keys::kUp), true},
        {"the keypad's 5, Num Lock off", SDLK_KP_5, kNone, Input::of(Key::scan_code(0x4C)), true},
        {"the keypad's point, Num Lock off", SDLK_KP_PERIOD, kNone, Input::of(keys::kDelete), true},
        {"the keypad's plus", SDLK_KP_PLUS, kNone, to_text, false},
        {"Left Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt, false},
        {"F13", SDLK_F13, kNone, std::nullopt, false},
        {"Print Screen", SDLK_PRINTSCREEN, kNone, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const KeyDown press = key_down_input(c.key, c.mod);
        EXPECT_EQ(describe(press.input), describe(c.input)) << c.what;
        EXPECT_EQ(press.takes_its_text, c.takes_its_text) << c.what;
        // Holds for the near misses as well: F11 with Shift, Ctrl or Alt, and Enter with AltGr or
        // Ctrl+Alt.
        EXPECT_FALSE(press.toggles_full_screen) << c.what;
    }
}

// The window's own presses reach Brix neither as keys nor through their texts.
TEST(SdlKeys, F11AloneAndAltEnterToggleFullScreenInsteadOfReachingBrix) {
    const struct {
        const char* what;
        SDL_Keycode key;
        // Num Lock and Caps Lock must not count as modifiers, or F11 would stop toggling while
        // either is on. Shift does count with F11, which then gives a key, but not with Alt+Enter.
        std::uint16_t mod;
    } cases[] = {
        {"F11", SDLK_F11, KMOD_NONE},
        {"F11, Num Lock and Caps Lock on", SDLK_F11, KMOD_NUM | KMOD_CAPS},
        {"Alt+Enter", SDLK_RETURN, KMOD_LALT},
        {"Alt with the keypad's Enter", SDLK_KP_ENTER, KMOD_LALT | KMOD_NUM},
        {"Shift+Alt+Enter", SDLK_RETURN, KMOD_LALT | KMOD_RSHIFT},
    };
    for (const auto& c : cases) {
        const KeyDown press = key_down_input(c.key, c.mod);
        EXPECT_TRUE(press.toggles_full_screen) << c.what;
        EXPECT_EQ(describe(press.input), "nothing") << c.what;
        EXPECT_TRUE(press.takes_its_text) << c.what;
    }
}

TEST(SdlKeys, TextTypesCodePage437OrIsRefused) {
    const struct {
        const char* utf8;
        // One input for each character, not for each byte: the three bytes of the euro sign bring
        // a single refusal.
        std::vector<Input> inputs;
    } cases[] = {
        {"a", {Input::of(Key::character('a'))}},
        {" ", {Input::of(Key::character(' '))}},
        {"~", {Input::of(Key::character('~'))}},
        {"\xC3\xA4", {Input::of(Key::character(0x84))}},     // ä
        {"\xE2\x96\x88", {Input::of(Key::character(219))}},  // the full block
        {"\xE2\x82\xAC", {Input::refused()}},                // the euro sign
        {"\xF0\x9F\x98\x80", {Input::refused()}},            // an emoji
        {"\xE2\x99\xAA", {Input::refused()}},                // the note that pictures code 13
        {"\xC3", {Input::refused()}},                        // cut off
        {"ab\xC3\xA9",
         {Input::of(Key::character('a')), Input::of(Key::character('b')),
          Input::of(Key::character(0x82))}},  // an input method's word
    };
    for (const auto& c : cases) {
        std::string expected;
        for (const Input& input : c.inputs) expected += describe(input) + "; ";
        EXPECT_EQ(typed_text(c.utf8), expected) << c.utf8;
    }
}

// The window's texts are read as every front end reads UTF-8: each character is its code
// page 437 key or refused, and so is each malformed stretch.
TEST(SdlKeys, TextIsReadAsEveryFrontEndReadsUtf8) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        std::string expected;
        for (const std::optional<char32_t>& reading : c.readings) {
            // A malformed stretch has no reading, so it must not be dereferenced; it joins the
            // characters without a key as an empty optional, and Input::typed makes the same input
            // of both.
            expected += describe(Input::typed(reading ? typed_key(*reading) : std::nullopt)) + "; ";
        }
        EXPECT_EQ(typed_text(c.bytes), expected) << c.name;
    }
}

}  // namespace
}  // namespace brix
