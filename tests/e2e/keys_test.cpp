/*
 * Sends the raw bytes of single keys through a pseudo-terminal and checks which PC key code and
 * scan come out. The two table tests share one helper, which runs the key probe under a given
 * terminal type and reads its answer from row 1 after each key. Keys go strictly one after
 * another, as the probe's running count is part of what is compared. The last test uses the real
 * login prompt instead and measures how fast a lone Escape takes effect.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

// A plain key has its code and scan 0; an extended key has code 0 and is told apart by its scan.
// F1 is 0 and 0x3B, so the probe shows 0 59.
struct KeyCase {
    const char* name;
    std::string sent;  // as the terminal sends the key
    int code;
    int scan;
};

// Each key through the terminal, the decoder and poll_key, as a program sees it.
void expect_keys(const char* term, const std::vector<KeyCase>& cases) {
    SessionOptions options;
    options.term = term;
    PtySession s(key_probe_program(), options);
    // The probe prints #0 before it polls for its first key, so nothing is sent until the front
    // end is up.
    ASSERT_TRUE(s.wait_for_text(1, 1, "#0")) << term;
    int count = 0;
    for (const KeyCase& c : cases) {
        s.send(c.sent);
        // The count tells a fresh answer from the one before, even when two keys give the same
        // code, as Backspace and Ctrl+H do. The closing space keeps scan 7 from matching 72. Up as
        // the sixth key must read "#6 0 72 ".
        const std::string expected = "#" + std::to_string(++count) + " " + std::to_string(c.code) +
                                     " " + std::to_string(c.scan) + " ";
        const bool shown = s.wait_for_text(1, 1, expected);
        EXPECT_TRUE(shown) << term << " " << c.name << ": expected " << expected << ", shown "
                           << s.row_text(1);
        if (!shown) return;  // the count is off from here on
    }
    // The probe ends on q without showing it, so no case can use that key.
    s.send("q");
    EXPECT_TRUE(s.wait_exit(kPatience));
}

// Each case must yield exactly one key. An ESC O cut short and a refused euro sign therefore count
// for nothing: a key from either would take the number that belongs to the one after it.
TEST(Keys, XtermKeysArriveAsPcKeys) {
    expect_keys("xterm-256color", {
                                      {"ctrl_a", "\x01", 1, 0},
                                      {"alt_1",
                                       "\x1b"
                                       "1",
                                       1, 0},
                                      {"alt_3_is_no_ctrl_c",
                                       "\x1b"
                                       "3",
                                       0, 0x7A},
                                      {"escape_alone", "\x1b", 27, 0},
                                      {"ctrl_c", "\x03", 3, 0},
                                      {"ss3_cut_short_by_up", "\x1bO\x1b[A", 0, 0x48},
                                      {"ss3_cut_short_by_enter", "\x1bO\r", 13, 0},
                                      {"up_in_application_mode", "\x1bOA", 0, 0x48},
                                      {"left_in_normal_mode", "\x1b[D", 0, 0x4B},
                                      {"ctrl_right", "\x1b[1;5C", 0, 0x4D},
                                      {"home", "\x1bOH", 0, 0x47},
                                      {"end", "\x1b[F", 0, 0x4F},
                                      {"insert", "\x1b[2~", 0, 0x52},
                                      {"delete", "\x1b[3~", 0, 0x53},
                                      {"page_down", "\x1b[6~", 0, 0x51},
                                      {"f1", "\x1bOP", 0, 0x3B},
                                      {"f10", "\x1b[21~", 0, 0x44},
                                      {"f12", "\x1b[24~", 0, 0x86},
                                      {"backspace", "\x7f", 8, 0},
                                      {"ctrl_h", "\x08", 8, 0},
                                      {"enter", "\r", 13, 0},
                                      {"ctrl_j", "\n", 13, 0},
                                      {"tab", "\t", 9, 0},
                                      {"e_acute", "\xc3\xa9", 130, 0},
                                      {"full_block", "\xe2\x96\x88", 219, 0},
                                      {"letter_after_a_refused_one",
                                       "\xe2\x82\xac"
                                       "a",
                                       97, 0},
                                  });
}

// The same PC keys as under xterm, from other bytes: Home is ESC [1~ here and ESC O H there, yet
// both give scan 0x47.
TEST(Keys, LinuxConsoleKeysArriveAsPcKeys) {
    expect_keys("linux", {
                             {"f1", "\x1b[[A", 0, 0x3B},
                             {"f5", "\x1b[[E", 0, 0x3F},
                             {"home", "\x1b[1~", 0, 0x47},
                             {"end", "\x1b[4~", 0, 0x4F},
                             {"up", "\x1b[A", 0, 0x48},
                             // Keys that only its terminfo entry names.
                             {"keypad_centre", "\x1b[G", 0, 0x4C},
                             {"shift_tab", "\x1b\t", 0, 0x0F},
                             {"alt_1",
                              "\x1b"
                              "1",
                              1, 0},
                             {"escape_alone", "\x1b", 27, 0},
                         });
}

// A lone Escape empties the line at once. Held the second that ncurses holds it by default,
// to see whether a sequence follows, it would be a key that seems lost.
TEST(Keys, ALoneEscapeIsTakenAtOnce) {
    constexpr auto kPromptly = Millis{300};
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(type_line_at(s, 7, 40, "Vald"));
    ASSERT_TRUE(s.wait_for_text(7, 40, "Vald"));
    // Output still under way from typing the name would otherwise count towards the time measured.
    ASSERT_TRUE(s.wait_until_idle());
    const auto sent = std::chrono::steady_clock::now();
    s.send("\x1b");
    // Both the blanked name and the cursor back at column 40 are needed, as the line is empty only
    // when both hold.
    ASSERT_TRUE(
        s.wait_until([&] { return s.text_at(7, 40, 4) == "    " && s.cursor_col() == 40; }));
    const auto took = std::chrono::steady_clock::now() - sent;
    EXPECT_LT(took, kPromptly) << std::chrono::duration_cast<Millis>(took).count() << " ms";
}

}  // namespace
}  // namespace brix::e2e
