/*
 * Checks the two halves of reading a line without a console. LineEditor takes one key at a time,
 * keeps the text and insertion point, and reports in an Effect what the key did. line_result then
 * turns a finished line into its value, or into nothing when the line does not hold exactly one
 * item.
 */
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace brix {
namespace {

TEST(LineResult, FollowsTheQuoteAndCommaRules) {
    struct Case {
        std::string line;
        std::optional<std::string> result;
    };
    // Blanks and tabs outside quotes are dropped, those inside kept. A quote counts only at the
    // start of the item, so a"b keeps its own, and the closing one may be missing. A comma outside
    // quotes, or anything but blanks after the closing quote, gives no result.
    const Case cases[] = {
        {"", ""},
        {"g", "g"},
        {"  g  ", "g"},
        {"\t g", "g"},
        {"\"g\"", "g"},
        {"\"g", "g"},
        {"  \" spaced \"  ", " spaced "},
        {"\"a,b\"", "a,b"},
        {"a\"b", "a\"b"},
        {"a,b", std::nullopt},
        {"a,", std::nullopt},
        {",", std::nullopt},
        {"\"g\" x", std::nullopt},
        {R"("g"")", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(line_result(c.line), c.result) << '[' << c.line << ']';
}

void type(LineEditor& editor, std::string_view text) {
    // The cast keeps a char above 127 from becoming a negative code.
    for (char c : text) editor.apply(Key::character(static_cast<std::uint8_t>(c)));
}

TEST(LineEditor, KeepsAtMost255CharactersAndRefusesTheRest) {
    LineEditor editor;
    type(editor, std::string(255, 'x'));
    const LineEditor::Effect refused = editor.apply(Key::character('y'));
    EXPECT_TRUE(refused.refused);
    EXPECT_FALSE(refused.changed);
    EXPECT_EQ(editor.text(), std::string(255, 'x'));

    // This leaves 254 characters, so exactly one more fits.
    editor.apply(keys::kBackspace);
    EXPECT_FALSE(editor.apply(Key::character('y')).refused);
    EXPECT_EQ(editor.text().back(), 'y');
}

TEST(LineEditor, EditingKeys) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        std::string text;
        // Counted from 0, so at the end of the text it equals the length.
        std::size_t insertion;
    };
    const auto k = [](char c) { return Key::character(static_cast<std::uint8_t>(c)); };
    // Tab fills with blanks to the next multiple of 8: five from 3, but a full eight from 8.
    // Typing overwrites until Insert is pressed, so X after Home replaces the a, or goes before it
    // in insert mode.
    const Case cases[] = {
        {"backspace", {k('a'), k('b'), keys::kBackspace}, "a", 1},
        {"backspace at start", {keys::kBackspace}, "", 0},
        {"escape empties", {k('a'), k('b'), keys::kEscape}, "", 0},
        {"tab from 0", {keys::kTab}, "        ", 8},
        {"tab from 3", {k('a'), k('b'), k('c'), keys::kTab}, "abc     ", 8},
        {"tab from 8", {keys::kTab, keys::kTab}, std::string(16, ' '), 16},
        {"left then overwrite", {k('a'), k('b'), keys::kLeft, k('X')}, "aX", 2},
        {"home then overwrite", {k('a'), k('b'), keys::kHome, k('X')}, "Xb", 1},
        {"insert mode", {k('a'), k('b'), keys::kHome, keys::kInsert, k('X')}, "Xab", 1},
        {"delete at insertion", {k('a'), k('b'), k('c'), keys::kHome, keys::kDelete}, "bc", 0},
        {"end", {k('a'), k('b'), keys::kHome, keys::kEnd, k('c')}, "abc", 3},
        {"right stops at end", {k('a'), keys::kRight, keys::kRight, k('b')}, "ab", 2},
        {"control codes ignored", {k('a'), Key::character(1), keys::kUp, keys::kF1}, "a", 1},
    };
    for (const Case& c : cases) {
        LineEditor editor;
        for (Key key : c.keys) editor.apply(key);
        EXPECT_EQ(editor.text(), c.text) << c.name;
        EXPECT_EQ(editor.insertion(), c.insertion) << c.name;
    }
}

TEST(LineEditor, EnterAndCtrlCEndTheLine) {
    LineEditor editor;
    EXPECT_TRUE(editor.apply(keys::kEnter).entered);
    // The same editor still answers after Enter; both keys are only reported, and acting on them
    // is up to the caller.
    EXPECT_TRUE(editor.apply(keys::kCtrlC).interrupted);
}

}  // namespace
}  // namespace brix
