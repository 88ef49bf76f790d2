/*
 * Checks how an idle limit is read from text and how ReaderWatch decides that a terminal no longer
 * reads. Times are passed in, so both sides of a limit can be tested exactly. One watch goes
 * through asking, silence and answering in turn, and each expectation rests on the calls before
 * it.
 */
#include "terminal/session_limits.h"

#include <gtest/gtest.h>

#include <optional>

namespace brix {
namespace {

struct MinutesCase {
    const char* text;
    std::optional<int> minutes;
};

TEST(IdleMinutes, APositiveWholeNumberAloneIsALimit) {
    // Text beyond the range of int gives no limit and is not clamped, while 2147483647, the
    // largest 32-bit int, is still accepted.
    const MinutesCase cases[] = {
        {"30", 30},  {"1", 1},       {"007", 7},   {"", std::nullopt},  {"0", {}},
        {"-5", {}},  {"+5", {}},     {" 5", {}},   {"5 ", {}},          {"5m", {}},
        {"1.5", {}}, {"thirty", {}}, {"0x10", {}}, {"99999999999", {}}, {"2147483647", 2147483647},
    };
    for (const MinutesCase& c : cases)
        EXPECT_EQ(idle_minutes(c.text), c.minutes) << '"' << c.text << '"';
    EXPECT_EQ(idle_minutes(nullptr), std::nullopt);
}

constexpr Micros kSecond{1'000'000};

TEST(ReaderWatch, AsksWithOutputAndHoldsOnlyATerminalThatHasAnswered) {
    ReaderWatch watch;
    EXPECT_EQ(watch.request_with_output(Micros{0}), ReaderWatch::kStatusRequest);
    // While the request waits, nothing more is asked; a terminal that never answered is
    // never taken as gone.
    EXPECT_EQ(watch.request_with_output(kSecond), "");
    EXPECT_EQ(watch.deadline(), std::nullopt);
    EXPECT_FALSE(watch.gone(10 * kOutputStallLimit));

    watch.answered(2 * kSecond);
    EXPECT_EQ(watch.request_with_output(3 * kSecond), "");  // the answer is recent
    // The pause before asking again runs from the answer at 2 seconds, not from the first request
    // at 0.
    const Micros asked = 2 * kSecond + ReaderWatch::kAskEvery;
    EXPECT_EQ(watch.request_with_output(asked), ReaderWatch::kStatusRequest);
    EXPECT_EQ(watch.deadline(), asked + kOutputStallLimit);
    // The limit is inclusive: one microsecond short of it is not yet gone.
    EXPECT_FALSE(watch.gone(asked + kOutputStallLimit - Micros{1}));
    EXPECT_TRUE(watch.gone(asked + kOutputStallLimit));

    // An answer, however late, puts it right.
    watch.answered(asked + 2 * kOutputStallLimit);
    EXPECT_EQ(watch.deadline(), std::nullopt);
    EXPECT_FALSE(watch.gone(asked + 3 * kOutputStallLimit));
}

}  // namespace
}  // namespace brix
