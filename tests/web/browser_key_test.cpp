#include "browser_keys/browser_key.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "support/utf8_cases.h"

namespace brix {
namespace {

constexpr Modifiers kNone{};
constexpr Modifiers kShift{.shift = true};
constexpr Modifiers kCtrl{.ctrl = true};
constexpr Modifiers kAlt{.alt = true};
constexpr Modifiers kCtrlAlt{.ctrl = true, .alt = true};

struct Case {
    std::string_view key;
    std::string_view code;
    Modifiers modifiers;
    Key gives;
};

std::string describe(const Case& c) {
    return std::string(c.key) + " / " + std::string(c.code) + (c.modifiers.shift ? " +shift" : "") +
           (c.modifiers.ctrl ? " +ctrl" : "") + (c.modifiers.alt ? " +alt" : "");
}

void expect_keys(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c));
        const std::optional<Input> input = browser_key({c.key, c.code, c.modifiers});
        ASSERT_TRUE(input.has_value());
        ASSERT_EQ(input->kind, Input::Kind::Key);
        EXPECT_EQ(input->key, c.gives);
    }
}

TEST(BrowserKey, CtrlAndAltGiveTheControlCodesAndTheClocksWayOut) {
    expect_keys({
        {"a", "KeyA", kCtrl, keys::kCtrlA},
        {"A", "KeyA", {.shift = true, .ctrl = true}, keys::kCtrlA},
        {"c", "KeyC", kCtrl, keys::kCtrlC},
        {"z", "KeyZ", kCtrl, Key::character(26)},
        {"[", "BracketLeft", kCtrl, keys::kEscape},
        {"]", "BracketRight", kCtrl, Key::character(29)},
        // A layout without Latin letters: the key's place counts.
        {"\xD1\x84", "KeyA", kCtrl, keys::kCtrlA},
        // Alt with the top row's 1 or the keypad's, whatever the layout types there.
        {"1", "Digit1", kAlt, keys::kCtrlA},
        {"!", "Digit1", {.shift = true, .alt = true}, keys::kCtrlA},
        {"\xC2\xA1", "Digit1", kAlt, keys::kCtrlA},
        {"End", "Numpad1", kAlt, keys::kCtrlA},
        {"1", "Numpad1", kAlt, keys::kCtrlA},
        // Alt with another digit or a letter types nothing: never Ctrl+C for Alt with 3.
        {"3", "Digit3", kAlt, Key::scan_code(0x7A)},
        {"f", "KeyF", kAlt, Key::scan_code(0x21)},
    });
}

TEST(BrowserKey, EditingAndFunctionKeysAreTheirScanCodes) {
    expect_keys({
        {"Enter", "Enter", kNone, keys::kEnter},
        {"Enter", "NumpadEnter", kNone, keys::kEnter},
        {"Backspace", "Backspace", kNone, keys::kBackspace},
        {"Escape", "Escape", kNone, keys::kEscape},
        {"Tab", "Tab", kNone, keys::kTab},
        {"Tab", "Tab", kShift, Key::scan_code(0x0F)},
        {"ArrowLeft", "ArrowLeft", kNone, keys::kLeft},
        {"ArrowUp", "Numpad8", kNone, keys::kUp},
        {"Home", "Home", kCtrl, keys::kHome},
        {"Delete", "Delete", kNone, keys::kDelete},
        {"Insert", "Insert", kNone, keys::kInsert},
        {"PageDown", "PageDown", kNone, keys::kPageDown},
        {"Clear", "Numpad5", kNone, Key::scan_code(0x4C)},
        {"F1", "F1", kNone, keys::kF1},
        {"F10", "F10", kNone, Key::scan_code(0x44)},
        {"F12", "F12", kNone, keys::kF12},
        {"F1", "F1", kShift, Key::scan_code(0x54)},
    });
}

TEST(BrowserKey, TypedCharactersInCodePage437) {
    expect_keys({
        {"g", "KeyG", kNone, Key::character('g')},
        {"G", "KeyG", kShift, Key::character('G')},
        {" ", "Space", kNone, Key::character(' ')},
        {",", "Comma", kNone, Key::character(',')},
        {"7", "Numpad7", kNone, Key::character('7')},
        {"\xC3\xA9", "Digit2", kNone, Key::character(130)},  // é
        // AltGr, which some systems report as Ctrl with Alt, types its character.
        {"@", "KeyQ", kCtrlAlt, Key::character('@')},
    });
}

TEST(BrowserKey, CharactersOutsideTheCodePageAreRefused) {
    for (const std::string_view character : {"\xE2\x82\xAC", "\xE4\xB8\xAD", "\xF0\x9F\x98\x80"}) {
        SCOPED_TRACE(character);
        const std::optional<Input> input = browser_key({character, "KeyE", kNone});
        ASSERT_TRUE(input.has_value());
        EXPECT_EQ(input->kind, Input::Kind::Refused);
    }
}

// A key's text is read as every front end reads UTF-8: one character is its code page 437
// key or refused; a malformed text is no key of the PC and stays the browser's.
TEST(BrowserKey, ReadsTheKeysTextAsEveryFrontEndReadsUtf8) {
    for (const testing::Utf8Case& c : testing::utf8_cases()) {
        SCOPED_TRACE(std::string(c.name));
        const std::optional<Input> input = browser_key({c.bytes, "KeyE", kNone});
        if (c.readings.size() != 1 || !c.readings[0]) {
            EXPECT_FALSE(input.has_value());
            continue;
        }
        const std::optional<Key> typed = typed_key(*c.readings[0]);
        ASSERT_TRUE(input.has_value());
        EXPECT_EQ(input->kind, typed ? Input::Kind::Key : Input::Kind::Refused);
        EXPECT_EQ(input->key, typed.value_or(Key{}));
    }
}

// The browser keeps what is no key of the PC: modifiers alone, dead keys, the Meta key's
// shortcuts, Ctrl with what is not a letter (zoom) and Ctrl+V, its paste, whatever the
// layout types on the key.
TEST(BrowserKey, WhatIsNoPcKeyStaysTheBrowsers) {
    const BrowserKeyEvent kept[] = {
        {"Shift", "ShiftLeft", kShift}, {"Control", "ControlLeft", kCtrl},
        {"Alt", "AltLeft", kAlt},       {"CapsLock", "CapsLock", kNone},
        {"Dead", "BracketLeft", kNone}, {"Unidentified", "", kNone},
        {"F13", "F13", kNone},          {"r", "KeyR", kNone, true},
        {"+", "Equal", kCtrl},          {"0", "Digit0", kCtrl},
        {"v", "KeyV", kCtrl},           {"V", "KeyV", {.shift = true, .ctrl = true}},
        {"\xD0\xBC", "KeyV", kCtrl},
    };
    for (const BrowserKeyEvent& event : kept) {
        SCOPED_TRACE(std::string(event.key) + " / " + std::string(event.code));
        EXPECT_EQ(browser_key(event), std::nullopt);
    }
}

}  // namespace
}  // namespace brix
