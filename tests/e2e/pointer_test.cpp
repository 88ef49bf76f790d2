#include <gtest/gtest.h>
#include <sys/wait.h>

#include <optional>
#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

// A click once the program waits for input, then the wait for what it brings up.
bool click_and_wait(PtySession& s, int row, int col, int text_row, int text_col,
                    std::string_view text) {
    return s.wait_until_idle() && (s.click(row, col), s.wait_for_text(text_row, text_col, text));
}

// The guest's name is typed, since a name is no command; everything after it is clicked:
// the greeting and the notice, the Applications icon's label at its last cell, the Clock's
// label, the Clock's message, the File heading, Exit, and the Y of "(Y or N)".
TEST(Pointer, AGuestGoesToTheClockAndBackAndExitsByClicksAlone) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until([&] { return s.mouse_reporting(); }));
    ASSERT_TRUE(type_line_at(s, 7, 40, "guest\r"));
    ASSERT_TRUE(s.wait_for_text(11, 30, "Wecome Guest!"));
    ASSERT_TRUE(click_and_wait(s, 11, 30, 4, 26, "Being a guest"));
    ASSERT_TRUE(click_and_wait(s, 20, 70, 19, 37, "Applications"));
    EXPECT_EQ(s.text_at(2, 68, 10), "Command:? ");
    ASSERT_TRUE(click_and_wait(s, 19, 48, 9, 23, "Applications"));
    ASSERT_TRUE(click_and_wait(s, 16, 34, 9, 19, "Hold ALT press 1 then B to go back"));
    // The running Clock is never idle: it is clicked while it draws its second.
    s.click(9, 52);
    ASSERT_TRUE(s.wait_until([&] { return !s.screen_contains("Hold ALT"); }));
    ASSERT_TRUE(s.wait_for_text(19, 37, "Applications"));
    ASSERT_TRUE(click_and_wait(s, 2, 2, 7, 5, "Exit"));
    ASSERT_TRUE(click_and_wait(s, 7, 8, 13, 30, "Exit?"));
    ASSERT_TRUE(s.wait_until_idle());
    s.click(16, 29);
    const std::optional<int> status = s.wait_exit(kPatience);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    EXPECT_EQ(terminal_not_restored(s), "");
}

// Beside a label, a click types nothing: the prompt stays empty and the desktop reads on.
TEST(Pointer, AClickBesideALabelTypesNothing) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(at_desktop_prompt(s));
    for (const auto& [row, col] : {std::pair{2, 6}, std::pair{19, 49}, std::pair{30, 80}}) {
        s.click(row, col);
    }
    s.send("g");
    ASSERT_TRUE(s.wait_for_text(2, 76, "? g"));
    EXPECT_EQ(s.text_at(2, 79, 2), "██");
}

// In the 40-column mode two terminal columns make a cell: the guest notice over it takes a
// click on the grid's last cell, terminal column 80, as the end of its wait, and none on
// the terminal's cells beside or below the grid.
TEST(Pointer, InFortyColumnsTwoTerminalColumnsMakeACell) {
    SessionOptions options;
    options.cols = 100;
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(in_forty_columns(s));
    ASSERT_TRUE(s.screen_contains("Ｂｅｉｎｇ"));
    s.click(10, 85);
    s.click(27, 10);
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_TRUE(s.screen_contains("Ｂｅｉｎｇ"));
    s.click(25, 80);
    ASSERT_TRUE(s.wait_for_text(19, 37, "Applications"));
    EXPECT_EQ(s.text_at(2, 68, 10), "Command:? ");
}

struct TypeCase {
    const char* term;
    bool reports;
};

class MouseReporting : public ::testing::TestWithParam<TypeCase> {};

// Asked for where the entry names the mouse's key or the type is xterm's kind, in the SGR
// form; a terminal without it is never asked, and gets nothing of it to undo.
TEST_P(MouseReporting, IsAskedForOnlyWhereTheTerminalOffersIt) {
    SessionOptions options;
    options.term = GetParam().term;
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(s.mouse_reporting(), GetParam().reports);
    EXPECT_EQ(s.output().find("\x1b[?1006h") != std::string::npos, GetParam().reports);
    EXPECT_EQ(s.output().find("\x1b[?1000"), s.output().find("\x1b[?1000h"));
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kPatience));
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Types, MouseReporting,
                         ::testing::Values(TypeCase{"xterm-256color", true},
                                           TypeCase{"xterm", true}, TypeCase{"screen", true},
                                           TypeCase{"tmux-256color", true}, TypeCase{"linux", true},
                                           TypeCase{"vt100", false}),
                         [](const auto& info) {
                             std::string name = info.param.term;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
}  // namespace brix::e2e
