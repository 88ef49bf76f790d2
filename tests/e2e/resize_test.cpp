#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

TEST(Resize, SmallTerminalShowsANoticeAndTheSystemGoesOn) {
    SessionOptions options;
    options.rows = 20;
    options.cols = 60;
    PtySession s(brix_program(), options);
    ASSERT_TRUE(s.wait_until([&] { return s.screen_contains("80x30"); }, Millis{3000}))
        << s.row_text(1);
    EXPECT_FALSE(s.screen_contains("Kalvorn"));
    EXPECT_FALSE(s.screen_contains("█"));

    // The login reads the name meanwhile, unseen.
    s.send("Vald\r");
    s.settle();
    s.resize(30, 80);
    ASSERT_TRUE(s.wait_for_text(3, 33, "Kalvorn Inc. Brix"));
    ASSERT_TRUE(s.wait_for_text(8, 38, "? "));
    EXPECT_EQ(s.text_at(7, 38, 6), "? Vald");
    EXPECT_FALSE(s.screen_contains("80x30"));
    EXPECT_EQ(colour_digits(s, 3, 25, 37), "33333333eeeeeee.eeee.eeee333333333333");
}

TEST(Resize, LargerTerminalIsRedrawnWholeAtOnce) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    s.settle();
    const std::size_t before = s.output().size();
    s.resize(40, 100);
    ASSERT_TRUE(s.wait_until([&] { return s.output().size() > before; }, Millis{3000}));
    s.settle();
    // The whole picture is sent again, not only what the terminal lost.
    const std::string redraw = printed_text(s.output().substr(before));
    EXPECT_NE(redraw.find("Kalvorn Inc. Brix"), std::string::npos);
    EXPECT_NE(redraw.find("User Name:"), std::string::npos);
    EXPECT_EQ(s.text_at(3, 33, 17), "Kalvorn Inc. Brix");
    EXPECT_EQ(s.row_text(1), "");
    EXPECT_EQ(s.text_at(7, 62, 39), std::string(39, ' '));
}

}  // namespace
}  // namespace brix::e2e
