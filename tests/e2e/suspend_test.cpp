#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/whole_picture.h"

namespace brix::e2e {
namespace {

bool raw_modes(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

struct SuspendCase {
    const char* name;
    std::function<bool(PtySession&)> reach;
    std::vector<int> left_out;  // rows that change by themselves
    // A key after the return, and how the screen shows that it was taken.
    std::string key;
    std::function<bool(const PtySession&)> taken;
    friend std::ostream& operator<<(std::ostream& os, const SuspendCase& c) { return os << c.name; }
};

const SuspendCase suspend_cases[] = {
    {"login_prompt",
     [](PtySession& s) {
         return type_line_at(s, 7, 40, "Va") && s.wait_for_text(7, 40, "Va") && s.wait_until_idle();
     },
     {},
     "l",
     [](const PtySession& s) { return s.text_at(7, 40, 3) == "Val"; }},
    {"clock",
     [](PtySession& s) {
         return at_desktop_prompt(s) && type_line_at(s, 2, 78, "a\r") &&
                s.wait_for_text(9, 23, "Applications") && type_line_at(s, 2, 78, "c\r") &&
                s.wait_for_text(9, 19, "Hold ALT press 1 then B to go back");
     },
     {6},  // the time
     "\x1b"
     "1",
     [](const PtySession& s) {
         return s.text_at(2, 68, 10) == "Command:? " && s.cursor_col() == 78;
     }},
};

class Suspend : public ::testing::TestWithParam<SuspendCase> {};

// Ctrl+Z as a shell's job: the terminal is the user's while the program is stopped, and the
// whole picture and the program's modes come back when the shell continues it; twice over.
TEST_P(Suspend, CtrlZStopsWithTheTerminalRestoredAndContinuesWithThePictureRedrawn) {
    SessionOptions options;
    options.as_job = true;
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(GetParam().reach(s));
    ASSERT_TRUE(raw_modes(s.modes()));
    const Picture picture = Picture::of(s);
    const bool cursor_shown = s.cursor_visible();
    const int cursor_row = s.cursor_row();
    const int cursor_col = s.cursor_col();

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        s.send("\x1a");
        ASSERT_TRUE(s.wait_until([&] { return s.process_state() == 'T'; })) << s.process_state();
        // What it wrote before it stopped may reach the terminal's reader later, the system
        // handing a write over on a worker of its own: a drain of what is there now may
        // come too soon.
        EXPECT_TRUE(s.wait_until([&] { return terminal_not_restored(s).empty(); }))
            << terminal_not_restored(s);

        const std::size_t before = s.output().size();
        kill(s.pid(), SIGCONT);
        ASSERT_TRUE(s.wait_until([&] {
            return s.alternate_screen() && picture.differences(s, GetParam().left_out).empty();
        })) << picture.differences(s, GetParam().left_out);
        EXPECT_TRUE(s.wait_until([&] { return raw_modes(s.modes()); }));
        EXPECT_TRUE(s.wait_until([&] { return s.cursor_visible() == cursor_shown; }));
        if (cursor_shown) {
            EXPECT_EQ(s.cursor_row(), cursor_row);
            EXPECT_EQ(s.cursor_col(), cursor_col);
        }
        // Drawn whole, not only what changed, with paste mode on again.
        const std::string after = s.output().substr(before);
        EXPECT_NE(printed_text(after).find("Kalvorn Inc. Brix"), std::string::npos);
        EXPECT_NE(after.find("\x1b[?2004h"), std::string::npos);
        EXPECT_TRUE(s.mouse_reporting());
    }
    // The console saw nothing of it: the next key is the next one it gets.
    s.send(GetParam().key);
    EXPECT_TRUE(s.wait_until([&] { return GetParam().taken(s); }))
        << s.row_text(2) << s.row_text(7);
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kPatience));
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, Suspend, ::testing::ValuesIn(suspend_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
