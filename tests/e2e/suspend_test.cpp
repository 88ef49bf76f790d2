#include <gtest/gtest.h>
#include <termios.h>

#include <csignal>
#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

bool raw_modes(const termios& modes) {
    return (modes.c_lflag & (ICANON | ECHO | ISIG)) == 0;
}

// Ctrl+Z as a shell's job: the terminal is the user's while the program is stopped, and the
// whole picture and the program's modes come back when the shell continues it.
TEST(Suspend, CtrlZStopsWithTheTerminalRestoredAndContinuesWithThePictureRedrawn) {
    SessionOptions options;
    options.as_job = true;
    Brix brix(options);
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "Va"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "Va"));
    ASSERT_TRUE(raw_modes(s.modes()));

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        s.send("\x1a");
        ASSERT_TRUE(s.wait_until([&] { return s.process_state() == 'T'; }))
            << s.process_state();
        while (s.pump(Millis{0})) {
        }
        EXPECT_EQ(terminal_not_restored(s), "");

        const std::size_t before = s.output().size();
        kill(s.pid(), SIGCONT);
        ASSERT_TRUE(s.wait_until([&] {
            return s.alternate_screen() && s.text_at(3, 33, 17) == "Kalvorn Inc. Brix" &&
                   s.text_at(7, 40, 3) == "Va " && s.cursor_row() == 7 && s.cursor_col() == 42;
        })) << s.row_text(7);
        ASSERT_TRUE(s.wait_until_idle());
        EXPECT_TRUE(raw_modes(s.modes()));
        EXPECT_TRUE(s.cursor_visible());
        // Drawn whole, not only what changed, with paste mode on again.
        const std::string after = s.output().substr(before);
        EXPECT_NE(printed_text(after).find("Kalvorn Inc. Brix"), std::string::npos);
        EXPECT_NE(printed_text(after).find("User Name:"), std::string::npos);
        EXPECT_NE(after.find("\x1b[?2004h"), std::string::npos);
        EXPECT_EQ(colour_digits(s, 3, 25, 37), "33333333eeeeeee.eeee.eeee333333333333");
    }
    // The console saw nothing of it: the next key is typed after "Va".
    s.send("l");
    ASSERT_TRUE(s.wait_for_text(7, 40, "Val"));
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(Millis{3000}));
    EXPECT_EQ(terminal_not_restored(s), "");
}

}  // namespace
}  // namespace brix::e2e
