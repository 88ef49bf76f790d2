#include "keyboard/pc_keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brix {
namespace {

TEST(PcKeyboard, AltWithADigitTypesOnlyAltWithOne) {
    struct Case {
        char32_t typed;
        Key key;
    };
    // Alt with 1 is the Clock's way out; any other digit must not type a control code
    // (Alt with 3 would otherwise be Ctrl+C and end the system).
    const Case cases[] = {
        {'1', Key::character(1)},    {'2', Key::scan_code(0x79)}, {'3', Key::scan_code(0x7A)},
        {'9', Key::scan_code(0x80)}, {'0', Key::scan_code(0x81)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<char>(c.typed));
        EXPECT_EQ(alt_key(c.typed), c.key);
    }
}

TEST(PcKeyboard, AltWithALetterIsItsScanCodeInEitherCase) {
    EXPECT_EQ(alt_key('a'), Key::scan_code(0x1E));
    EXPECT_EQ(alt_key('A'), Key::scan_code(0x1E));
    EXPECT_EQ(alt_key('z'), Key::scan_code(0x2C));
    EXPECT_EQ(alt_key('q'), Key::scan_code(0x10));
    // Any other character is itself, or refused as it would be without Alt.
    EXPECT_EQ(alt_key('-'), Key::character('-'));
    EXPECT_EQ(alt_key(U'\u4e2d'), std::nullopt);
}

TEST(PcKeyboard, TypedCharactersInCodePage437) {
    EXPECT_EQ(typed_key('g'), Key::character('g'));
    EXPECT_EQ(typed_key(' '), Key::character(' '));
    EXPECT_EQ(typed_key(U'\u00e9'), Key::character(130));
    EXPECT_EQ(typed_key(U'\u2588'), Key::character(219));
    EXPECT_EQ(typed_key(U'\u2302'), Key::character(127));
    // No code page form, or only the picture of a control code: refused.
    for (char32_t refused : {U'\u20ac', U'\u266a', U'\u263a', U'\u0000', U'\u001b', U'\u009b'}) {
        EXPECT_EQ(typed_key(refused), std::nullopt) << static_cast<unsigned>(refused);
    }
}

TEST(PcKeyboard, KeysWithoutCharactersAndTheirShiftedForms) {
    EXPECT_EQ(pc_key(PcKey::Up), keys::kUp);
    EXPECT_EQ(pc_key(PcKey::Delete, {.ctrl = true}), keys::kDelete);
    EXPECT_EQ(pc_key(PcKey::Enter, {.alt = true}), keys::kEnter);
    EXPECT_EQ(pc_key(PcKey::Tab), keys::kTab);
    EXPECT_EQ(pc_key(PcKey::Tab, {.shift = true}), Key::scan_code(0x0F));
    EXPECT_EQ(pc_key(PcKey::F1), keys::kF1);
    EXPECT_EQ(pc_key(function_key(10)), Key::scan_code(0x44));
    EXPECT_EQ(pc_key(function_key(12)), keys::kF12);
    EXPECT_EQ(pc_key(function_key(1), {.shift = true}), Key::scan_code(0x54));
    EXPECT_EQ(pc_key(function_key(11), {.shift = true}), Key::scan_code(0x87));
    EXPECT_EQ(pc_key(PcKey::KeypadCentre), Key::scan_code(0x4C));
}

TEST(PcKeyboard, CtrlWithALetterOrABracketIsItsControlCode) {
    EXPECT_EQ(control_key('a'), keys::kCtrlA);
    EXPECT_EQ(control_key('A'), keys::kCtrlA);
    EXPECT_EQ(control_key('c'), Key::character(3));
    EXPECT_EQ(control_key('Z'), Key::character(26));
    EXPECT_EQ(control_key('['), Key::character(27));
    EXPECT_EQ(control_key(']'), Key::character(29));
    for (char32_t none : {U'1', U'-', U'@', U'`', U'{', U'\u00e9'}) {
        EXPECT_EQ(control_key(none), std::nullopt) << static_cast<unsigned>(none);
    }
}

TEST(PcKeyboard, Utf8CharactersOneAtATimeAndMalformedBytesAsNone) {
    struct Case {
        std::string_view text;
        char32_t character;
        std::string_view left;
    };
    const Case cases[] = {
        {"ab", 'a', "b"},
        {"\xc3\xa9!", U'\u00e9', "!"},
        {"\xe2\x96\x88", U'\u2588', ""},
        {"\xf0\x9f\x98\x80x", U'\U0001F600', "x"},
        // An overlong form, a stray continuation byte, a lead byte past the last plane.
        {"\xc0\x81", kNotACharacter, "\x81"},
        {"\x80"
         "a",
         kNotACharacter, "a"},
        {"\xf5\x80", kNotACharacter, "\x80"},
        // Cut short by the end or by a byte that starts something else, which stays.
        {"\xe2\x96", kNotACharacter, ""},
        {"\xe2z", kNotACharacter, "z"},
    };
    for (const Case& c : cases) {
        std::string_view text = c.text;
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(take_utf8_character(text), c.character);
        EXPECT_EQ(text, c.left);
    }
}

// The keys of a paste, written as "code" or "0:scan" for a key and "refused" for a refusal.
std::vector<std::string> key_names(const std::vector<Input>& inputs) {
    std::vector<std::string> names;
    for (const Input& input : inputs) {
        if (input.kind != Input::Kind::Key) {
            names.emplace_back("refused");
        } else if (input.key.code != 0) {
            names.push_back(std::to_string(input.key.code));
        } else {
            names.push_back("0:" + std::to_string(input.key.scan));
        }
    }
    return names;
}

TEST(PcKeyboard, APasteIsTypedAsATerminalsBracketedPasteTypesIt) {
    using Names = std::vector<std::string>;
    struct Case {
        std::string_view text;
        Names keys;
    };
    const Case cases[] = {
        {"Ab", {"65", "98"}},
        // Every line break one Enter, whichever way the text's system ends its lines.
        {"a\nb", {"97", "13", "98"}},
        {"a\r\nb\r\n", {"97", "13", "98", "13"}},
        {"a\rb", {"97", "13", "98"}},
        {"\r\r\n\n", {"13", "13", "13"}},
        // Control codes are their codes: Escape empties the line, Ctrl+C breaks, and no
        // escape sequence forms; Ctrl+Z is the code, no suspend. DEL is Backspace, NUL nothing.
        {"\x1b[2J", {"27", "91", "50", "74"}},
        {"\t\x03\x1a", {"9", "3", "26"}},
        {std::string_view("x\x7f\0y", 4), {"120", "8", "121"}},
        // Code page 437 where it has the character, else the refusal, also for bad UTF-8.
        {"\xc3\xa9\xe2\x96\x88", {"130", "219"}},
        {"\xe2\x82\xac\xff\xc3", {"refused", "refused", "refused"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(key_names(pasted_keys(c.text)), c.keys);
    }
}

}  // namespace
}  // namespace brix
