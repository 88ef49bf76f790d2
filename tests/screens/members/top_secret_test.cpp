#include "screens/members/top_secret.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screens/members/member_programs.h"
#include "screens/members/members_run.h"
#include "support/picture.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::colours;
using testing::glyphs;
using testing::kAround;
using testing::MembersRun;
using testing::Region;
using testing::text_at;

// A key pressed a second into the wait, after any tone before it has ended.
void press(MembersRun& run, std::string_view key) {
    run.keys().press_during_wait(key, 1s);
}

// The entries read "Top Secret Pojects", "All User names" and "Member Programs": the
// hotkeys are the yellow letters, and the prompt is inside the window at row 16.
TEST(TopSecret, MenuOverTheDesktop) {
    MembersRun run;
    run.keys().type("t\nz");  // at the menu's prompt, not yet entered
    run.run();

    EXPECT_EQ(glyphs(run.grid(), kAround), R"(█████████████████████████████████████████
██████████Top Secret█████████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Top Secret Pojects█████████████████▒██
███All User names█████████████████████▒██
███Member Programs████████████████████▒██
██████████████████████████████████████▒██
███Selection:? z██████████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)");
    EXPECT_EQ(colours(run.grid(), kAround), R"(77777777777777777777777777777777777777777
7722222222eee.eeeeee222222222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778777.777777.e77777788888888888888888877
778777.e777.77777888888888888888888888877
778e77777.7777777788888888888888888888877
77888888888888888888888888888888888888877
778eeeeeeeeeee.e8888888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)");
    EXPECT_EQ(run.keys().cursor(), (Position{16, 29}));
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? t\n");  // the desktop's, as it was
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
}

// Only the yellow letters are commands; the entries' first letters and all else end the
// menu, and with it the desktop that opened it.
TEST(TopSecret, HotkeysAreTheYellowLetters) {
    struct Case {
        std::string_view line;
        std::string_view title;  // of the window that opens, at row 9 from column 15
    };
    const Case cases[] = {
        {"p", "Top Secret Projects"},
        {"P", "Top Secret Projects"},
        {"u", "All User Names"},
        {"U", "All User Names"},
        {"m", "Kalvorn Inc. member's programs"},
        {"M", "Kalvorn Inc. member's programs"},
        {"t", ""},
        {"T", ""},
        {"a", ""},
        {"A", ""},
        {"s", ""},
        {"", ""},
        {"pu", ""},
        {"Projects", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.line) + "]");
        MembersRun run;
        run.keys().type("t\n" + std::string(c.line) + "\n");
        const bool ended = run.run();
        EXPECT_EQ(ended, c.title.empty());
        if (c.title.empty()) {
            EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
        } else {
            EXPECT_TRUE(testing::row_text(run.grid(), 9).find(c.title) != std::string::npos)
                << testing::row_text(run.grid(), 9);
        }
    }
}

TEST(TopSecret, ProjectsPageOverTheMenuThenAFreshMenu) {
    MembersRun run;
    run.keys().type("t\np\n");
    run.run();
    EXPECT_EQ(glyphs(run.grid(), kAround), R"(█████████████████████████████████████████
██████████Top Secret Projects████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Copper Fin█████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)");
    EXPECT_EQ(colours(run.grid(), kAround), R"(77777777777777777777777777777777777777777
7722222222eee.eeeeee.eeeeeeee222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778777777.7778888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)");
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300}));
    EXPECT_EQ(run.keys().cursor(), std::nullopt);  // a wait for a key, no line read

    // Any one key, no Enter: a fresh menu, and the key is the first of its line. Pressed
    // while the page's tone still sounds, it lets the menu's tone wait for that one: the
    // menu shows meanwhile, its label drawn and its line not yet read.
    MembersRun on;
    on.keys().type("t\np\n");
    on.keys().press_during_wait("q", 150ms);  // the page's tone began 110 ms in
    on.run();
    EXPECT_EQ(text_at(on.grid(), 9, 23, 10), "Top Secret");
    EXPECT_EQ(text_at(on.grid(), 12, 16, 18), "Top Secret Pojects");
    EXPECT_EQ(text_at(on.grid(), 16, 16, 13), "Selection:? q");
    ASSERT_EQ(on.keys().tone_hertz(), (std::vector<int>{300, 300, 300}));
    const std::optional<Grid> before = on.keys().before_tone(2);
    ASSERT_TRUE(before);
    EXPECT_EQ(text_at(*before, 9, 23, 10), "Top Secret");
    EXPECT_EQ(text_at(*before, 16, 16, 13), "Selection:\u2588\u2588\u2588");
}

// Each page is a whole window over the one before: nothing of an earlier page stays.
TEST(TopSecret, EachUserPage) {
    struct Case {
        int page;
        std::string_view glyphs;
        std::string_view colours;
    };
    const Case cases[] = {
        {1, R"(█████████████████████████████████████████
██████████All User Names█████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Vald███████████████████████████████▒██
███Rank: Leader███████████████████████▒██
███Password: ****** (heh, heh)████████▒██
██████████████████████████████████████▒██
█████████████████-->██████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)",
         R"(77777777777777777777777777777777777777777
7722222222eee.eeee.eeeee22222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778eeee8888888888888888888888888888888877
778eeeee.eeeeee88888888888888888888888877
778eeeeeeeee.eeeeee.eeeee.eeee88888888877
77888888888888888888888888888888888888877
77888888888888888eee888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)"},
        {2, R"(█████████████████████████████████████████
██████████All User Names█████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Guest██████████████████████████████▒██
███Rank: Not required█████████████████▒██
███Password: Not required█████████████▒██
██████████████████████████████████████▒██
█████████████████-->██████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)",
         R"(77777777777777777777777777777777777777777
7722222222eee.eeee.eeeee22222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778eeeee888888888888888888888888888888877
778eeeee.eee.eeeeeeee88888888888888888877
778eeeeeeeee.eee.eeeeeeee8888888888888877
77888888888888888888888888888888888888877
77888888888888888eee888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)"},
        {3, R"(█████████████████████████████████████████
██████████All User Names█████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Demo User (Demo version only)██████▒██
███Rank: Beta tester██████████████████▒██
███Password: ******███████████████████▒██
██████████████████████████████████████▒██
█████████████████-->██████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)",
         R"(77777777777777777777777777777777777777777
7722222222eee.eeee.eeeee22222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778eeee.eeee.eeeee.eeeeeee.eeeee888888877
778eeeee.eeee.eeeeee888888888888888888877
778eeeeeeeee.eeeeee8888888888888888888877
77888888888888888888888888888888888888877
77888888888888888eee888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        MembersRun run;
        run.keys().type("t\nu\n");
        for (int before = 1; before < c.page; ++before) press(run, " ");
        run.run();
        EXPECT_EQ(glyphs(run.grid(), kAround), c.glyphs);
        EXPECT_EQ(colours(run.grid(), kAround), c.colours);
        EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>(1 + c.page, 300));
    }
}

// The keys that turned the pages stay queued: they are the fresh menu's first keys.
TEST(TopSecret, ThreeKeysThroughTheUserPagesThenAFreshMenu) {
    MembersRun run;
    run.keys().type("t\nu\n");
    press(run, "a");
    press(run, "b");
    press(run, "c");
    run.run();

    std::vector<std::string> names;  // the name row of each page, in the order shown
    for (const Grid& frame : run.keys().frames()) {
        if (text_at(frame, 9, 23, 14) != "All User Names") continue;
        const std::string name = testing::row_text(frame, 12);
        if (names.empty() || names.back() != name) names.push_back(name);
    }
    ASSERT_EQ(names.size(), 3u);
    EXPECT_NE(names[0].find("Vald"), std::string::npos);
    EXPECT_NE(names[1].find("Guest"), std::string::npos);
    EXPECT_NE(names[2].find("Demo User (Demo version only)"), std::string::npos);

    EXPECT_EQ(text_at(run.grid(), 9, 23, 10), "Top Secret");
    EXPECT_EQ(text_at(run.grid(), 16, 16, 15), "Selection:? abc");
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>(5, 300));
}

TEST(MemberPrograms, WindowOverTheMenuWithAToneEitherSideOfItsLabel) {
    MembersRun run;
    run.keys().type("t\nm\nz");
    run.run();
    EXPECT_EQ(glyphs(run.grid(), kAround), R"(█████████████████████████████████████████
█████Kalvorn Inc. member's programs██████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
████Member Files██████████████████████▒██
████Qbasic████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)");
    EXPECT_EQ(colours(run.grid(), kAround), R"(77777777777777777777777777777777777777777
77222eeeeeee.eeee.eeeeeeee.eeeeeeee222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
7788777777.e77778888888888888888888888877
7788e777778888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)");
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? z\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "fffffffff.f\n");

    // The menu's tone, then the window's two: each waits for the one before, showing the
    // screen meanwhile. The first comes while the label is still the desktop's green one,
    // the second once it is white.
    ASSERT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 300}));
    const std::optional<Grid> first = run.keys().before_tone(1);
    const std::optional<Grid> second = run.keys().before_tone(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(text_at(*first, 9, 18, 30), "Kalvorn Inc. member's programs");
    EXPECT_EQ(colours(*first, {2, 68, 2, 75}), "22222222\n");
    EXPECT_EQ(colours(*second, {2, 68, 2, 75}), "ffffffff\n");
    EXPECT_EQ(text_at(*second, 2, 76, 2), "? ");  // still the desktop's: not read yet
}

// Every line leads to the desktop; "f" through Member Files, which opens one of its own
// first, so the window stays below it to open its last one.
TEST(MemberPrograms, EveryLineEndsAtTheDesktop) {
    struct Case {
        std::string_view line;
        int depth;  // while the desktop reads: one more where the window waits below it
    };
    const Case cases[] = {{"f", 3}, {"F", 3}, {"q", 2}, {"Q", 2}, {"x", 2}, {"", 2}, {"fq", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.line) + "]");
        MembersRun run;
        run.keys().type("t\nm\n" + std::string(c.line) + "\n");
        EXPECT_FALSE(run.run());
        EXPECT_EQ(MembersRun::desktops_opened(), 2);
        EXPECT_EQ(run.nav().deepest(), c.depth);
        EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>(3, 300));  // "q" sounds nothing
        EXPECT_EQ(text_at(run.grid(), 1, 30, 17), "Kalvorn Inc. Brix");
    }
}

TEST(MemberPrograms, MemberFilesThenTheWindowEachOpenADesktop) {
    MembersRun run;
    run.keys().type("t\nm\nf\n\n");  // Enter alone ends Member Files' desktop
    EXPECT_FALSE(run.run());
    EXPECT_EQ(MembersRun::desktops_opened(), 3);
    EXPECT_EQ(run.nav().deepest(), 3);

    MembersRun twice;
    twice.keys().type("t\nm\nf\nt\nm\nf\n\n\n");
    EXPECT_FALSE(twice.run());
    EXPECT_EQ(MembersRun::desktops_opened(), 5);
    EXPECT_EQ(twice.nav().deepest(), 4);
}

}  // namespace
}  // namespace brix
