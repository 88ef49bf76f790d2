#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

TEST(Input, NothingTypedOrPastedReachesTheTerminalAsAControlSequence) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    const std::size_t before = s.output().size();
    // A title change, a screen clear, a C1 introducer in UTF-8, a bell, and all of it
    // once more inside a paste.
    const std::string hostile =
        "\x1b]0;owned\x07\x1b[2J\xc2\x9b"
        "31m\x07\x1b"
        "c";
    s.send(hostile);
    s.send("\x1b[200~" + hostile + "\x1b[201~");
    s.send("ok");
    ASSERT_TRUE(s.wait_until([&] { return s.row_text(7).find("ok") != std::string::npos; }))
        << s.row_text(7);
    // The keys are taken in order: what the hostile ones made the program write is out.
    ASSERT_TRUE(s.wait_until_idle());
    const std::string after = s.output().substr(before);
    EXPECT_EQ(after.find("\x1b]"), std::string::npos);
    EXPECT_EQ(after.find('\x07'), std::string::npos);
    EXPECT_EQ(after.find("\xc2\x9b"), std::string::npos);
    EXPECT_EQ(after.find("\x1b[2J"), std::string::npos);
    EXPECT_EQ(after.find("\x1b"
                         "c"),
              std::string::npos);
    // The box is untouched, and what was typed stays inside the field.
    EXPECT_EQ(s.text_at(3, 33, 17), "Kalvorn Inc. Brix");
    EXPECT_EQ(colour_digits(s, 2, 25, 37), "333333333333333333333333333333333333.");
    EXPECT_TRUE(s.alternate_screen());
}

TEST(Input, PasteArrivesAsTypedKeysOnceBracketedPasteIsOn) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "\x1b[200~Vald\r\x1b[201~"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "Vald"));
    ASSERT_TRUE(s.wait_for_text(8, 38, "? "));
    // Switched on only after the first picture.
    const std::size_t paste_on = s.output().find("\x1b[?2004h");
    ASSERT_NE(paste_on, std::string::npos);
    EXPECT_LT(s.output().find("Kalvorn"), paste_on);
}

TEST(Input, EscapeAloneEmptiesTheLineWhileAltOneDoesNot) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "abc"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "abc"));
    s.send("\x1b");
    ASSERT_TRUE(s.wait_until([&] { return s.text_at(7, 40, 3) == "   "; }));
    // Alt+1 sent as Escape and "1" in one go is the key with code 1, which a line ignores.
    s.send(
        "de\x1b"
        "1f");
    ASSERT_TRUE(s.wait_for_text(7, 40, "def"));
    // Ctrl+A is that key too.
    s.send("\x01g");
    ASSERT_TRUE(s.wait_for_text(7, 40, "defg"));
}

// Alt with ] starts what a terminal's title string starts: typed by a person, the keys
// that follow it are typed all the same, the string's text swallowed only where it comes
// in one burst with its end.
TEST(Input, AltBracketTypedByAPersonKeepsTheKeysAfterIt) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "\x1b]"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "]"));
    s.send("0;ab");
    ASSERT_TRUE(s.wait_for_text(7, 40, "]0;ab"));
    s.send(
        "\x1b]0;cd\x07"
        "e");
    ASSERT_TRUE(s.wait_for_text(7, 40, "]0;abe")) << s.row_text(7);
}

TEST(Input, EditingKeysAndCodePageCharacters) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    // Left twice, Delete, Home, then an é typed in UTF-8; the terminal's own sequences
    // for the keys (in application mode, as the program asked for).
    ASSERT_TRUE(type_line_at(s, 7, 40, "abcd\x1bOD\x1bOD\x1b[3~\x1b[H\xc3\xa9"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "ébd"));
    s.send("\x7f");  // Backspace: removes the é before the insertion point
    ASSERT_TRUE(s.wait_for_text(7, 40, "bd "));
}

}  // namespace
}  // namespace brix::e2e
