#include "keyboard/pc_keyboard.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace brix
