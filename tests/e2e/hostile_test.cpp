/*
 * Logs in as the leader, walks a few menu steps and prints the whole screen with colours and
 * cursor after them, for reading by eye.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

void dump(PtySession& s) {
    for (int r = 1; r <= 30; ++r) std::cout << r << "|" << s.row_text(r) << "| " << colour_digits(s, r, 1, 80) << "\n";
    std::cout << "cursor " << s.cursor_row() << "," << s.cursor_col() << "\n";
}

TEST(Hostile, Explore) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    // This key ends the wait after login and lands at the prompt, so Enter is due at column 79.
    s.send("f");
    ASSERT_TRUE(type_line_at(s, 2, 79, "\r"));
    ASSERT_TRUE(s.wait_until_idle());
    dump(s);
    s.send("f\r");
    ASSERT_TRUE(s.wait_until_idle());
    dump(s);
    s.send("abc\r");
    s.wait_until([&]{ return s.screen_contains("FILE NOT FOUND"); });
    dump(s);
}

}  // namespace
}  // namespace brix::e2e
