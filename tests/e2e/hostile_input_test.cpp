#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/whole_picture.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

// Hostile bytes, typed or pasted, and the line they leave at a prompt: every escape and
// control sequence is taken apart into keys, and only what is printable of it is echoed.
struct Payload {
    const char* name;
    std::string bytes;
    std::string line;    // the line afterwards
    std::size_t extent;  // the longest the line was on the way
    friend std::ostream& operator<<(std::ostream& os, const Payload& p) { return os << p.name; }
};

// A title change ended by BEL and one ended by ESC \, a screen clear, cursor moves, an
// erase, a C1 introducer in UTF-8, and a full reset.
const std::string hostile_sequences =
    "\x1b]0;owned\x07"
    "\x1b[2J\x1b[3;5H\x1b[10A\x1b[K"
    "\xc2\x9b"
    "31m"
    "\x1b"
    "c"
    "\x1b]2;x\x1b\\";

const Payload payloads[] = {
    // Coming in one burst, the title changes are swallowed whole as a terminal swallows
    // them, and so are the control sequences: of the rest, the C1 introducer is refused,
    // 31m typed and Escape with c is Alt with it.
    {"typed", hostile_sequences, "31m", 3},
    // Pasted, an Escape is the key, which empties the line, and what follows it is text.
    {"pasted", "\x1b[200~" + hostile_sequences + "\x1b[201~", "\\", 11},
    {"paste_ending_in_a_lone_escape", "\x1b[200~ab\x1b\x1b[201~", "", 2},
};

// A kind of screen, reached from the start; then the payload, and what must be shown.
struct ScreenCase {
    const char* name;
    std::function<bool(PtySession&)> reach;
    // Whether the screen echoes at a prompt (else it is the Clock, which reads no line).
    bool echoes;
    int row;  // where the echo begins
    int col;
    char colour;
    // The picture the payload meets: the one shown, or for a wait a fresh desktop.
    bool fresh_desktop;
    friend std::ostream& operator<<(std::ostream& os, const ScreenCase& c) { return os << c.name; }
};

const ScreenCase screens[] = {
    {"login_prompt", [](PtySession& s) { return s.wait_until_idle(); }, true, 7, 40, 'e', false},
    {"desktop_prompt", at_desktop_prompt, true, 2, 78, '2', false},
    {"file_menu", in_file_menu, true, 2, 78, 'f', false},
    {"two_second_wait", in_find_answer_wait, true, 2, 78, '2', true},
    {"clock", in_clock, false, 0, 0, '.', false},
};

class HostileInput : public ::testing::TestWithParam<std::tuple<ScreenCase, Payload>> {};

TEST_P(HostileInput, ReachesTheTerminalOnlyAsItsEcho) {
    const auto& [screen, payload] = GetParam();
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(screen.reach(s)) << s.row_text(2);
    Picture expected = screen.fresh_desktop ? Picture::member_desktop() : Picture::of(s);
    const std::size_t before = s.output().size();

    s.send(payload.bytes);
    std::vector<int> left_out;
    if (screen.echoes) {
        expected.echo(screen.row, screen.col, payload.line, payload.extent, screen.colour);
        if (screen.fresh_desktop) left_out.push_back(testing::kArrivalStampRow);
        // The program answers the next key, after everything before it.
        s.send("k");
        expected.echo(screen.row, screen.col, payload.line + "k", 0, screen.colour);
    } else {
        // The Clock reads keys without a line and ignores all but the one with code 1, which
        // Alt with 1 gives: the way out still works, and the prompt follows.
        s.send(
            "\x1b"
            "1");
        ASSERT_TRUE(s.wait_until([&] {
            return s.text_at(2, 68, 10) == "Command:? " && s.cursor_row() == 2 &&
                   s.cursor_col() == 78;
        })) << s.row_text(2);
        left_out = {2, 6};  // the prompt, and the time that runs on
    }
    EXPECT_TRUE(s.wait_until([&] { return expected.differences(s, left_out).empty(); }))
        << expected.differences(s, left_out);
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(expected.differences(s, left_out), "");

    const std::string out = s.output().substr(before);
    for (std::string_view raw : {"\x1b]", "\x07", "\033c", "\xc2\x9b", "\x1b[10A", "\x1b[3;5H"}) {
        EXPECT_EQ(out.find(raw), std::string::npos) << "sent raw: " << printed_text(raw);
    }
    EXPECT_EQ(s.title(), "");
    EXPECT_TRUE(s.alternate_screen());
    // Ctrl+C at the prompt ends the system, with the terminal as it was before.
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kPatience));
    EXPECT_EQ(terminal_not_restored(s), "");
}

INSTANTIATE_TEST_SUITE_P(Screens, HostileInput,
                         ::testing::Combine(::testing::ValuesIn(screens),
                                            ::testing::ValuesIn(payloads)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

struct BadCharacter {
    const char* name;
    std::string bytes;
    friend std::ostream& operator<<(std::ostream& os, const BadCharacter& c) {
        return os << c.name;
    }
};

class RefusedCharacter : public ::testing::TestWithParam<BadCharacter> {};

// As a new user would try it: after "APPROVED!", then at the prompt, a character that
// cannot be typed and a letter straight after it. The letter arrives each time.
TEST_P(RefusedCharacter, LeavesTheKeyAfterItAtTheDesktopPrompt) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    s.send(GetParam().bytes + "f");
    EXPECT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, "f").empty(); }))
        << not_the_desktop_with(s, "f");
    s.send(GetParam().bytes + "g");
    EXPECT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, "fg").empty(); }))
        << not_the_desktop_with(s, "fg");
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(s.cursor_col(), testing::kDesktopInputCol + 2);
}

INSTANTIATE_TEST_SUITE_P(
    Characters, RefusedCharacter,
    ::testing::Values(BadCharacter{"byte_ff", "\xff"}, BadCharacter{"cut_off_two_bytes", "\xc3"},
                      BadCharacter{"cut_off_three_bytes", "\xe2\x82"},
                      BadCharacter{"stray_continuation", "\x9b"},
                      BadCharacter{"overlong_slash", "\xc0\xaf"},
                      BadCharacter{"euro_sign_outside_code_page", "\xe2\x82\xac"},
                      BadCharacter{"emoji_outside_code_page", "\xf0\x9f\x98\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LongPaste, KeepsTheFirst255CharactersAndAnswersTheNextKey) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(at_desktop_prompt(s));
    // 255 letters the line can hold, then what it must refuse.
    std::string kept;
    for (int i = 0; i < 255; ++i) kept += static_cast<char>('a' + i % 26);
    const std::string refused(100'000 - kept.size(), 'X');
    s.send("\x1b[200~" + kept + refused + "\x1b[201~");
    EXPECT_TRUE(s.wait_until([&] { return not_the_desktop_with(s, kept).empty(); }, Millis{20000}))
        << not_the_desktop_with(s, kept);
    ASSERT_TRUE(s.wait_until_idle(Millis{20000}));
    EXPECT_FALSE(s.screen_contains("X"));
    // The next key is taken at once: Backspace takes the last letter back.
    s.send("\x7f");
    EXPECT_TRUE(s.wait_until([&] {
        return not_the_desktop_with(s, kept.substr(0, 254), 255).empty();
    })) << not_the_desktop_with(s, kept.substr(0, 254), 255);
    EXPECT_EQ(s.cursor_row(), 6);
    EXPECT_EQ(s.cursor_col(), 12);
}

}  // namespace
}  // namespace brix::e2e
