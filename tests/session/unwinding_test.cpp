// The whole system's stack of screens: how it unwinds, and how deep it may grow.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::kLeaderLogin;
using testing::SystemRun;

TEST(Unwinding, AGuestGoesBackToAGuestDesktopWhereDataBaseIsNoCommand) {
    SystemRun run;
    run.keys().type("guest\n");
    run.keys().press_during_wait("f", 500ms);   // ends the greeting; the first key of the desktop
    run.keys().press_during_wait("\n", 500ms);  // ends the notice
    run.keys().type("f\nsome name\n");          // the File menu, then Find
    run.keys().press_during_wait("d", 500ms);   // cuts the pause short: the guest desktop's "d"
    run.keys().type("\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // "d" ended the guest desktop, the Find dialog, the File menu, the first desktop and
    // the login; the next login asks for a name.
    EXPECT_TRUE(run.shows(3, 33, "Kalvorn Inc. Brix"));
    EXPECT_EQ(run.keys().cursor(), (Position{7, 40}));
    EXPECT_EQ(run.grid().at(1, 1), Cell{});
}

TEST(Unwinding, GoingBackAHundredThousandTimesLeavesTheStackAsDeepAsOnce) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    run.keys().press_during_wait("i", 1s);
    run.keys().type("\n");
    for (int i = 0; i < 100'000; ++i) run.keys().type("l\ni\n");  // Reload, Options again
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(run.console().keys_waiting(), 0u);  // every trip was made
    EXPECT_EQ(run.nav().deepest(), 3);            // the top level, the login and the running screen
}

TEST(Unwinding, EachExitAnsweredNoStaysUntilTheBoundRefusesTheNextDesktop) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    run.keys().press_during_wait("f", 1s);
    run.keys().type("\nx\nn\n");
    const int rounds = Navigator::kMaxDepth + 10;
    for (int i = 0; i < rounds; ++i) run.keys().type("f\nx\nn\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Ended);

    // The refused desktop sounds 40 Hz; its Exit confirmation goes on and ends the system.
    EXPECT_EQ(run.nav().deepest(), Navigator::kMaxDepth);
    const std::vector<int> hertz = run.keys().tone_hertz();
    ASSERT_GE(hertz.size(), 3u);
    EXPECT_EQ(std::vector<int>(hertz.end() - 3, hertz.end()), (std::vector<int>{300, 300, 40}));
    EXPECT_GT(run.console().keys_waiting(), 0u);  // the rounds after the bound were never read
    EXPECT_TRUE(run.keys().ended());
}

}  // namespace
}  // namespace brix
