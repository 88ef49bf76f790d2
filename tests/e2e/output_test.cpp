#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

TEST(Output, OnlyChangedCellsAreSentAndAnIdleScreenSendsNothing) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    // Waiting at a prompt, it sleeps with no time limit: nothing is sent at all.
    ASSERT_TRUE(s.wait_until_idle());
    std::size_t before = s.output().size();

    // A typed key sends its own cell, nothing else but colour codes and the cursor: the
    // cell's colours, and ncurses' return to its normal colours after each refresh.
    s.send("q");
    ASSERT_TRUE(s.wait_for_text(7, 40, "q"));
    ASSERT_TRUE(s.wait_until_idle());
    const std::string echo = s.output().substr(before);
    EXPECT_EQ(printed_text(echo), "q");
    EXPECT_LT(echo.size(), 64U) << echo.size();

    // Backspace sends a blank over it.
    before = s.output().size();
    s.send("\x7f");
    ASSERT_TRUE(s.wait_for_text(7, 40, " "));
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(printed_text(s.output().substr(before)), " ");
}

}  // namespace
}  // namespace brix::e2e
