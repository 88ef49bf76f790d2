#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

// brix with its wall clock started at 12:59:55 on 03-05-2024 and running on from there.
// The monotonic clock, which times the console's waits, stays real. The address
// sanitizer wants to be the first library loaded, which the preloaded one is not.
SessionOptions faked_clock() {
    SessionOptions options;
    options.environment = {std::string("LD_PRELOAD=") + FAKETIME_LIBRARY,
                           "FAKETIME=@2024-03-05 12:59:55", "FAKETIME_DONT_FAKE_MONOTONIC=1",
                           "TZ=UTC", "ASAN_OPTIONS=verify_asan_link_order=0"};
    return options;
}

std::string time_row(const PtySession& s) {
    return s.text_at(6, 20, 11);
}

struct LeaveCase {
    const char* name;
    std::string_view key;  // as the terminal sends it
    std::string_view line;
    bool back;  // to a fresh desktop; otherwise the login goes on
    friend std::ostream& operator<<(std::ostream& os, const LeaveCase& c) { return os << c.name; }
};

class ClockInTheTerminal : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ClockInTheTerminal, FollowsTheSystemClockUntilTheKeyWithCodeOne) {
    PtySession s(brix_program(), faked_clock());
    ASSERT_TRUE(in_clock(s)) << s.row_text(2);

    ASSERT_TRUE(s.wait_for_text(6, 20, "12:59 PM 5")) << time_row(s);
    EXPECT_EQ(s.text_at(6, 34, 11), "03 5  2024 ");
    EXPECT_EQ(colour_digits(s, 5, 22, 5), "eeeee");
    EXPECT_EQ(colour_digits(s, 6, 34, 11), "bb.b..bbbb.");

    // The minute turns: the row is a character shorter, the frame is back behind it.
    ASSERT_TRUE(s.wait_until(
        [&] {
            return s.text_at(6, 20, 9) == "1:00 PM 0" && s.text_at(6, 30, 1) == "█" &&
                   colour_digits(s, 6, 20, 11) == "bbbb.bb.bb8";
        },
        Millis{8000}))
        << time_row(s);

    // A second's turn sends its digits and nothing else that prints.
    const std::string shown = time_row(s);
    ASSERT_TRUE(s.wait_until([&] { return time_row(s) != shown; }, Millis{3000})) << shown;
    // The Clock never waits without a limit: a tenth of a second of quiet after its turn.
    s.settle(Millis{100});
    const std::size_t before = s.output().size();
    const std::string next = time_row(s);
    ASSERT_TRUE(s.wait_until([&] { return time_row(s) != next; }, Millis{3000})) << next;
    s.settle(Millis{100});
    const std::string sent = printed_text(s.output().substr(before));
    EXPECT_FALSE(sent.empty());
    EXPECT_LE(sent.size(), 2U) << sent;

    // The prompt in the yellow of the message row, which the pass left current.
    s.send(GetParam().key);
    ASSERT_TRUE(s.wait_until(
        [&] {
            return s.text_at(2, 68, 10) == "Command:? " && s.cursor_row() == 2 &&
                   s.cursor_col() == 78;
        },
        Millis{3000}));
    EXPECT_EQ(colour_digits(s, 2, 68, 8), "eeeeeeee");

    ASSERT_TRUE(type_line_at(s, 2, 78, GetParam().line));
    if (GetParam().back) {
        // A fresh desktop covers the Clock; its stamp has the faked time of its drawing,
        // where the first desktop's said 12:59.
        ASSERT_TRUE(s.wait_for_text(27, 66, "1:00 PM")) << s.row_text(27);
        ASSERT_TRUE(s.wait_until_idle());
        EXPECT_EQ(s.text_at(5, 22, 5), "█████");
        EXPECT_EQ(s.text_at(2, 68, 10), "Command:? ");
    } else {
        EXPECT_TRUE(s.wait_for_text(4, 26, "Being a guest you may only go into"));
    }
}

INSTANTIATE_TEST_SUITE_P(LeaveKeys, ClockInTheTerminal,
                         ::testing::Values(LeaveCase{"alt_1",
                                                     "\x1b"
                                                     "1",
                                                     "b\r", true},
                                           LeaveCase{"ctrl_a", "\x01", "x\r", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
