/*
 * Plays whole logins through the system with scripted keys and checks the picture, cursor and
 * tones they leave. A run stops as Waiting when the system wants a key the script lacks, so each
 * script is cut off at the moment to be looked at; a refused login stops as Ended. Lines end with
 * Enter in the script, while keys pressed during a timed wait are carried over to the next line
 * that is read. That is how one key can both cut a greeting short and act as a desktop command.
 */
#include "login/login.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/login_box_picture.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::colours;
using testing::glyphs;
using testing::kDemoLogin;
using testing::kLeaderLogin;
using testing::screen_text;
using testing::SystemRun;

TEST(Login, DrawsTheBoxAndAsksForTheName) {
    SystemRun run;
    // With no keys scripted, the run stops at the first prompt.
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(run.grid().mode(), Mode::Start);
    EXPECT_EQ(glyphs(run.grid(), testing::kLoginBoxRegion), testing::kLoginBoxGlyphs);
    EXPECT_EQ(colours(run.grid(), testing::kLoginBoxRegion), testing::kLoginBoxColours);
    EXPECT_EQ(run.row(1), "");
    EXPECT_EQ(run.row(15), "");
    EXPECT_EQ(run.keys().cursor(), (Position{7, 40}));
}

TEST(Login, TheLeaderIsApprovedAndTheKeyThatGoesOnWaitsAtTheDesktop) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    run.keys().press_during_wait("f", 1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350}));
    EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? f\n");
    // The dot is the blank between the question mark and the typed f, which has no colour to show.
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "222222222.2\n");
}

TEST(Login, ThePasswordIsNeverInTheGrid) {
    SystemRun run;
    run.keys().type("Vald\nLeader\n");
    // No Enter follows, so the run stops inside the password line and the picture is taken while
    // all six letters are in.
    run.keys().type("vortex");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);  // still typing the password
    EXPECT_EQ(screen_text(run.grid()).find("vortex"), std::string::npos);
    EXPECT_EQ(glyphs(run.grid(), {9, 37, 9, 57}), std::string(21, ' ') + "\n");
    // The cursor stands six columns past 40, one for each letter of "vortex", although the field
    // itself stays blank.
    EXPECT_EQ(run.keys().cursor(), (Position{9, 46}));
}

TEST(Login, EnterAfterTheApprovalEndsTheDesktopAndTheGuestNoticeFollows) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    // The Enter arrives at the desktop as an empty command, which ends it.
    run.keys().press_during_wait("\n", 1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // The notice covers the login box and stands over the desktop picture.
    EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    EXPECT_TRUE(run.shows(testing::kGuestNotice));
    EXPECT_TRUE(run.shows(10, 26, "be alowd in top secret and data"));
    EXPECT_TRUE(run.shows(11, 26, "base. Thank and good night...."));
    EXPECT_EQ(run.grid().at(1, 1), (Cell{kFullBlock, 3}));
    EXPECT_EQ(run.grid().at(14, 64), (Cell{kMediumShade, 3}));
    EXPECT_EQ(run.grid().at(14, 65), (Cell{kFullBlock, 7}));
    // The word is spelt as the greeting prints it; with any other spelling this search would find
    // nothing whatever the screen showed.
    EXPECT_EQ(screen_text(run.grid()).find("Wecome"), std::string::npos);
}

TEST(Login, AfterTheNoticeEveryDesktopIsAGuestDesktop) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    run.keys().press_during_wait("\n", 1s);
    // The d is carried into the guest desktop's command line, and the Enter typed after it
    // completes that line.
    run.keys().press_during_wait("d", 1s);
    run.keys().type("\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // "d" ended the guest desktop, and with it the login; the next login waits for a name.
    EXPECT_EQ(run.grid().at(1, 1), Cell{});
    EXPECT_TRUE(run.shows(3, 33, "Kalvorn Inc. Brix"));
    EXPECT_EQ(run.keys().cursor(), (Position{7, 40}));
}

TEST(Login, TheDemoUserIsWelcomedAndThenGreetedAsAGuest) {
    SystemRun run;
    run.keys().type(kDemoLogin);
    run.keys().press_during_wait("\n", 1s);  // to the desktop, whose empty command ends it
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    // The greeting stands over the desktop picture that the demo user left.
    EXPECT_TRUE(run.shows(11, 30, "Wecome Guest!"));
    EXPECT_EQ(run.grid().at(11, 29), (Cell{kFullBlock, 7}));
    // The leader's login gives 300, 300, 350; the further 350 here comes with the guest greeting.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 350}));
}

TEST(Login, AGuestSkipsRankAndPasswordAndTheNextLoginStartsAfresh) {
    SystemRun run;
    run.keys().type("guest\n");
    run.keys().press_during_wait("\n", 1s);
    run.keys().press_during_wait("\n", 1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // Both Enters went to lines: the guest desktop's empty command ended it and the
    // login; the next login took an empty name, which leads to the demo steps.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{350, 300}));
    EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    // Question marks on rows 7 and 8 with nothing after them: the name was left empty and the next
    // prompt is already up.
    EXPECT_EQ(glyphs(run.grid(), {7, 38, 8, 40}), "?  \n?  \n");
    EXPECT_TRUE(run.shows(3, 33, "Kalvorn Inc. Brix"));
    EXPECT_EQ(run.grid().at(1, 1), Cell{});  // cleared: no desktop left behind
    EXPECT_EQ(screen_text(run.grid()).find("Wecome"), std::string::npos);
    EXPECT_EQ(run.row(16), "");
}

// Each row needs a run of its own, since a refusal ends the whole system. Read with AcceptedForms,
// the rows mark the limits: "vortex" and "VORTEX" pass but "Vortex" does not, "Vald" is a leader's
// name but "VALD" is not, and "lantern" lacks the final s.
TEST(Login, WrongCredentialsEndTheSystem) {
    struct Case {
        const char* keys;
    };
    const Case cases[] = {
        {"Vald\nLeader\nwrong\n"},
        {"Demo user\nx\nvortex\n"},  // the leader's password is no demo password
        {"VALD\nx\nvortex\n"},       // not a leader's form: the demo steps
        {"guest user\nx\nlantern\n"},
        {"Vald\nLeader\nVortex\n"},
    };
    for (const Case& c : cases) {
        SystemRun run;
        run.keys().type(c.keys);
        EXPECT_EQ(run.run(), SystemRun::Outcome::Ended) << c.keys;
        EXPECT_TRUE(run.keys().ended());
        EXPECT_TRUE(run.shows(12, 35, "Wrong User Info!")) << c.keys;
        EXPECT_EQ(run.grid().at(12, 35).colour, 12);
        EXPECT_EQ(run.keys().tone_hertz().back(), 40);
        // The message is drawn in colour 12, but the console must be back at 7 afterwards.
        EXPECT_EQ(run.console().colour(), 7);
    }
}

// Spaces around the name are ignored, and the second answer may be anything, even empty. A name
// that is not the leader's, or no name at all, still gets the demo welcome when the password is
// right.
TEST(Login, AcceptedForms) {
    struct Case {
        const char* keys;
        const char* greeting;
    };
    const Case cases[] = {
        {"  Vald  \nx\nVORTEX\n", "APPROVED!"},
        {"vald\n\nvortex\n", "APPROVED!"},
        {"demo user\nx\nLANTERNS\n", "Welcome Demo user!"},
        {"\nx\nlanterns\n", "Welcome Demo user!"},
        {"anyone\nx\nlanterns\n", "Welcome Demo user!"},
    };
    for (const Case& c : cases) {
        SystemRun run;
        run.keys().type(c.keys);
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting) << c.keys;
        EXPECT_TRUE(run.shows(12, 35, c.greeting)) << c.keys;
    }
}

}  // namespace
}  // namespace brix
