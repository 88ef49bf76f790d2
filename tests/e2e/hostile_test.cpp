#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

TEST(Hostile, Explore) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(2, 78, "x"));
    ASSERT_TRUE(s.wait_until_idle());
    s.send("\xff");
    ASSERT_TRUE(s.wait_until_idle());
    s.send("f");
    s.wait_for_text(2, 78, "xf", Millis{1000});
    EXPECT_EQ(s.text_at(2, 78, 3), "xf█");
}

}  // namespace
}  // namespace brix::e2e
