/*
 * Drives the Navigator with tiny screens and judges nesting by the text they print, the cursor and
 * the deepest level reached. A screen's return value says what follows: kEnd goes back to the
 * opener, while run_in_place puts another screen on the same level. Only nav.open adds a level,
 * and it returns once the opened screen has ended.
 */
#include "navigation/navigation.h"

#include <gtest/gtest.h>

#include <string>

#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix {
namespace {

using testing::ScriptedFrontend;

// Test screens that leave their trace on the console: the only state a screen shares.
Next opens_itself_for_ever(Navigator& nav) {
    nav.open(opens_itself_for_ever);
    nav.console().print_text("r");  // resumed: the opened screen has ended
    return kEnd;
}

Next writes_depth(Navigator& nav) {
    nav.console().print_text(std::to_string(nav.depth()) + " ");
    return kEnd;
}

Next reads_and_goes_back(Navigator& nav) {
    nav.console().read_line("");
    return run_in_place(open_desktop);
}

constexpr Command kTripCommands[] = {{'t', reads_and_goes_back}};

Next trip_desktop(Navigator& nav) {
    const std::string line = nav.console().read_line("");
    return nav.dispatch(line, kTripCommands);
}

// The two g rows are kept apart by x, so the matches need not be neighbours.
constexpr Command kTwiceCommands[] = {
    {'g', writes_depth}, {'x', writes_depth}, {'g', writes_depth}};

Next twice_desktop(Navigator& nav) {
    const std::string line = nav.console().read_line("");
    return nav.dispatch(line, kTwiceCommands);
}

class NavigationTest : public ::testing::Test {
protected:
    ScriptedFrontend frontend;
    Console console{frontend};
};

// The recursion has no end of its own; the refused opening stops it. The 999 letters fill twelve
// rows of 80 (960) and 39 columns of row 13, which leaves the cursor at column 40.
TEST_F(NavigationTest, AtTheDepthBoundTheOpeningIsRefusedAndEveryOpenerResumes) {
    Navigator nav(console, {trip_desktop, trip_desktop});
    nav.open(opens_itself_for_ever);

    EXPECT_EQ(nav.deepest(), Navigator::kMaxDepth);
    EXPECT_EQ(nav.depth(), 1);
    EXPECT_EQ(frontend.tone_hertz(), std::vector<int>{40});
    // One "r" for each of the 999 activations above the top level, each resumed once.
    EXPECT_EQ(console.display().cursor(), (Position{13, 40}));
}

TEST_F(NavigationTest, GoingBackAHundredThousandTimesKeepsTheStackFlat) {
    Navigator nav(console, {trip_desktop, trip_desktop});
    for (int i = 0; i < 100'000; ++i) frontend.type("t\nback\n");
    EXPECT_THROW(nav.open(open_desktop), testing::ScriptExhausted);
    // No keys left proves that all the rounds were really played before the script ran out.
    EXPECT_EQ(frontend.keys_left(), 0u);
    EXPECT_EQ(nav.deepest(), 2);  // the top level and the running screen
}

TEST_F(NavigationTest, ALetterInTwoRowsOpensTheFirstNestedAndTheLastInPlace) {
    Navigator nav(console, {twice_desktop, twice_desktop});
    frontend.type("G\n");
    nav.open(open_desktop);
    // The desktop runs at depth 2, so the nested screen prints 3 and the one that replaces the
    // desktop prints 2.
    EXPECT_EQ(testing::row_text(console.display().grid(), 2), "3 2");
}

TEST_F(NavigationTest, AnUnmatchedLineOpensNothing) {
    Navigator nav(console, {twice_desktop, twice_desktop});
    for (const char* line : {"\n", "gg\n", "f\n", "x x\n"}) {
        frontend.type(line);
        nav.open(open_desktop);
    }
    EXPECT_EQ(testing::row_text(console.display().grid(), 5), "");
    EXPECT_EQ(nav.deepest(), 2);
}

}  // namespace
}  // namespace brix
