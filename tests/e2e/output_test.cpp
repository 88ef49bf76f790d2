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

    // A typed key sends its own cell, with its colour unless that is set already; then
    // nothing: no reset, and no cursor move, since the cursor is past the character.
    s.send("q");
    ASSERT_TRUE(s.wait_for_text(7, 40, "q"));
    ASSERT_TRUE(s.wait_until_idle());
    const std::string echo = s.output().substr(before);
    EXPECT_EQ(printed_text(echo), "q");
    EXPECT_TRUE(echo.ends_with("q")) << echo;
    // The next key, in the colour set: the character alone.
    before = s.output().size();
    s.send("r");
    ASSERT_TRUE(s.wait_for_text(7, 40, "qr"));
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(s.output().substr(before), "r");

    // Backspace: back over the character, a blank over it, and back again.
    before = s.output().size();
    s.send("\x7f");
    ASSERT_TRUE(s.wait_for_text(7, 40, "q "));
    ASSERT_TRUE(s.wait_until_idle());
    EXPECT_EQ(s.output().substr(before), "\b \b");
}

}  // namespace
}  // namespace brix::e2e
