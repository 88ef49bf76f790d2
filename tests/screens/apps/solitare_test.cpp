/*
 * Plays keys into the Games window, the Solitare table before and after a deal, and the menus that
 * open over them, then compares the resulting cells with expected pictures. A test queues its keys
 * first, runs until the screen wants more, and reads glyphs, colours and tones from where it
 * stopped. SystemRun goes through the login and a desktop, so its tone lists begin with the
 * login's. ScreenRun opens one screen directly and reports whether it went back. Pictures come as
 * a glyph map with a colour map, because overlapping parts often differ in colour alone.
 */
#include "screens/apps/solitare.h"

#include <gtest/gtest.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "screens/apps/draw_screen.h"
#include "screens/apps/games_window.h"
#include "screens/screen_run.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::at_member_desktop;
using testing::colours;
using testing::glyphs;
using testing::screen_text;
using testing::ScreenRun;
using testing::SystemRun;
using testing::text_at;

// The tones of the leader's login (name, rank and "APPROVED!"), then the screens'.
std::vector<int> after_login(std::initializer_list<int> screens) {
    // The login's tones stay in front and the screens' tones follow in the order played:
    // after_login({300}) gives 300, 300, 350, 300. Callers list one tone for each prompt opened
    // from the desktop; the desktop's own prompt adds none.
    std::vector<int> all{300, 300, 350};
    all.insert(all.end(), screens);
    return all;
}

// It covers the Main and Applications icons; "z" is typed at its prompt, not yet entered.
TEST(Games, TheWindowOverTheMemberDesktop) {
    SystemRun run;
    // The g and its Enter open the window. No Enter follows the z, so the window is still reading
    // its line when the keys run out, and the run ends as Waiting.
    at_member_desktop(run, "g\nz");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // A region is top row, left column, bottom row and right column, with both ends included: rows
    // 8 to 20 and columns 1 to 52 give 13 lines of 52 characters. The last line ends in a newline
    // too, so the closing quote must stay on a line of its own.
    EXPECT_EQ(glyphs(run.grid(), {8, 1, 20, 52}),
              R"(████████████████████████████████████████████████████
████████████████████████████████████████████████████
██████████▒█████Games███████████████████████████████
██████████▒█████████████████████████████████████▒███
████▒▒▒▒▒▒▒█████████████████████████████████████▒███
██Top secret████████████████████████████████████▒███
████████████████Solitare████████████████████████▒███
███████████████████████████████████B to go back█▒███
█████████▒███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒███
█████████▒█████████████████████▒██████████████▒█████
███▒▒▒▒▒▒▒███████████████▒▒▒▒▒▒▒████████▒▒▒▒▒▒▒█████
███Games█████████████████Main███████Applications████
████████████████████████████████████████████████████
)");
    // One character gives the colour of one cell, and a dot marks a cell that holds a space: "B to
    // go back" appears as e.ee.ee.eeee. Full blocks look alike in the glyph map whatever their
    // colour, so the window's edges against the desktop are checked here.
    EXPECT_EQ(colours(run.grid(), {8, 1, 20, 52}),
              R"(7777777777777777777777777777777777777777777777777777
777bbbbbbb777777777777777777777777777777777777777777
777ffffffff72222eeeee2222222222222222222222222227777
777ffffffff78888888888888888888888888888888888888777
7777fffffff78888844444488888888888888888888888888777
77f77.7777778888844444488888888888888888888888888777
77777777777788887e7777778888888888888888888888888777
77bbbbbbb77788888888888888888888888e.ee.ee.eeee88777
77ffffffff777888888888888888888888888888888888888777
77ffffffff77777777777777ffffffff7777777ffffffff77777
777fffffff777777777777777fffffff77777777fffffff77777
777f777777777777777777777f7777777777f777777777777777
7777777777777777777777777777777777777777777777777777
)");
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 80}), R"(Command:? z██
)");
    // The prompt and the typed z have colour 7, while the two cells after them keep the f of the
    // menu bar. The window's prompt must not repaint the rest of that row.
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 80}), R"(777777777.7ff
)");
    EXPECT_EQ(run.keys().tone_hertz(), after_login({300}));
}

// Solitare is its yellow "o"; its "S" and everything else end the window.
TEST(Games, TheWindowsCommands) {
    // A line with both flags false ends the window without opening the table or going back. Either
    // case of a letter is accepted, but the letter has to be the whole line, so "oo" is not taken
    // as "o".
    struct Case {
        std::string_view line;
        bool opens_solitare;
        bool goes_back;
    };
    const Case cases[] = {{"o\n", true, false}, {"O\n", true, false},  {"b\n", false, true},
                          {"B\n", false, true}, {"s\n", false, false}, {"S\n", false, false},
                          {"\n", false, false}, {"oo\n", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScreenRun run;
        run.keys().type(c.line);
        run.open(GamesWindow::run);
        // The table writes its title at row 3 from column 30. The window's icon label also reads
        // Solitare, but it stands at row 14 from column 17, so it cannot satisfy this check by
        // itself.
        EXPECT_EQ(text_at(run.grid(), 3, 30, 8) == "Solitare", c.opens_solitare);
        EXPECT_EQ(run.went_back(), c.goes_back);
    }
}

// The whole table covers the Games window; the desktop's title and menu bars stay above it.
TEST(Solitare, TheTableOverTheGamesWindow) {
    SystemRun run;
    at_member_desktop(run, "g\no\nz");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // The table takes rows 3 to 28 over the full width, with its title in row 3 and its own menu
    // bar in row 4. Rows 29 and 30 hold spaces and must stay untouched.
    EXPECT_EQ(screen_text(run.grid()),
              R"(█████████████████████████████Kalvorn Inc. Brix██████████████████████████████████
█File███Options███Help█████████████████████████████████████████████Command:? z██
█████████████████████████████Solitare███████████████████████████████████████████
██File██████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
                                                                                
                                                                                
)");
    // Rows 5 to 28 are plain full blocks in the glyph map, much like the bare parts of the
    // desktop, so it is the 8s here that prove the table was painted over the desktop's 7s.
    EXPECT_EQ(colours(run.grid(), {1, 1, 30, 80}),
              R"(33333333333333333333333333333eeeeeee.eeee.eeee3333333333333333333333333333333333
ff777fff777f777fff777fffffffffffffffffffffffffffffffffffffffffffffffffffffff.fff
22222222222222222222222222222eeeeeeee2222222222222222222222222222222222222222222
ff77f7ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
................................................................................
................................................................................
)");
    // One tone comes from the Games window's prompt and one from the table's.
    EXPECT_EQ(run.keys().tone_hertz(), after_login({300, 300}));
}

// Four red card backs; the Deal/Exit menu that dealt them is gone under the new table.
constexpr std::string_view kDealtGlyphs = R"(██File████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
██████████████████████████████████████████
)";
// The cards show in this map alone, as 4s on the table's 8s; in the glyph map they are full blocks
// like their surroundings. Each is 11 columns by 5 rows. One lies at rows 6 to 10 from column 3,
// and three lie at rows 15 to 19 from columns 3, 16 and 29, two columns apart.
constexpr std::string_view kDealtColours = R"(ff77f7ffffffffffffffffffffffffffffffffffff
888888888888888888888888888888888888888888
884444444444488888888888888888888888888888
884444444444488888888888888888888888888888
884444444444488888888888888888888888888888
884444444444488888888888888888888888888888
884444444444488888888888888888888888888888
888888888888888888888888888888888888888888
888888888888888888888888888888888888888888
888888888888888888888888888888888888888888
888888888888888888888888888888888888888888
884444444444488444444444448844444444444888
884444444444488444444444448844444444444888
884444444444488444444444448844444444444888
884444444444488444444444448844444444444888
884444444444488444444444448844444444444888
888888888888888888888888888888888888888888
888888888888888888888888888888888888888888
)";
// The region has to match both maps above: rows 4 to 21 are their 18 lines, and columns 1 to 42
// are their width. It starts below the title row, which is therefore checked separately.
constexpr testing::Region kDealtRegion{4, 1, 21, 42};

TEST(Solitare, TheDealtTable) {
    SystemRun run;
    // From the table, l opens the Deal/Exit menu and d deals. The final z stays unentered and
    // holds the dealt table open for the checks.
    at_member_desktop(run, "g\no\nl\nd\nz");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(glyphs(run.grid(), kDealtRegion), kDealtGlyphs);
    EXPECT_EQ(colours(run.grid(), kDealtRegion), kDealtColours);
    EXPECT_EQ(text_at(run.grid(), 3, 30, 8), "Solitare");
    // Four prompts have sounded since the desktop: the Games window, the first table, the menu and
    // the dealt table. A deal thus costs two tones, one for the menu and one for the new table.
    EXPECT_EQ(run.keys().tone_hertz(), after_login({300, 300, 300, 300}));
}

// Over the dealt table the menu covers row 6, columns 3 to 12, and row 7, columns 4 to
// 12, of the top-left card. Dealing again draws the whole table afresh: the same cards.
TEST(Solitare, TheDealExitMenuOverTheDealtTableAndDealingAgain) {
    // The first l and d deal, and the second l opens the menu again, this time with a card beneath
    // it. The z keeps that menu open, so the picture shows it before it has done anything.
    ScreenRun menu;
    menu.keys().type("l\nd\nl\nz");
    menu.open(SolitareScreen::run);
    EXPECT_EQ(glyphs(menu.grid(), {4, 1, 12, 16}), R"(██File██████████
████Deal████████
████Exit███▒████
███▒▒▒▒▒▒▒▒▒████
████████████████
████████████████
████████████████
████████████████
████████████████
)");
    // The card spans columns 3 to 13, so in rows 6 and 7 its last column still shows a 4 to the
    // right of the menu. Row 7 also keeps a 4 at column 3, because the menu's lowest row starts
    // one column further in. Rows 8 to 10 show the card whole.
    EXPECT_EQ(colours(menu.grid(), {4, 1, 12, 16}), R"(ff77f7ffffffffff
8877e77777788888
8877e77777774888
8847777777774888
8844444444444888
8844444444444888
8844444444444888
8888888888888888
8888888888888888
)");

    // Both runs end with the same unentered z, so their command prompts match as well and the
    // complete screens can be compared. The only difference in their keys is the second l and d.
    ScreenRun once;
    once.keys().type("l\nd\nz");
    once.open(SolitareScreen::run);
    ScreenRun twice;
    twice.keys().type("l\nd\nl\nd\nz");
    twice.open(SolitareScreen::run);
    EXPECT_EQ(glyphs(twice.grid(), kDealtRegion), kDealtGlyphs);
    EXPECT_EQ(colours(twice.grid(), kDealtRegion), kDealtColours);
    // The shared maps cover just part of the screen. Comparing all 30 rows of 80 columns also
    // catches remains of the menu or stray cells elsewhere.
    EXPECT_EQ(screen_text(twice.grid()), screen_text(once.grid()));
    EXPECT_EQ(colours(twice.grid(), {1, 1, 30, 80}), colours(once.grid(), {1, 1, 30, 80}));
}

// Both tables read the same commands: Deal and Exit are reached only through the menu.
TEST(Solitare, TheTablesCommands) {
    enum class Opens { DealExit, FileMenu, Nothing };
    struct Case {
        std::string_view line;
        Opens opens;
    };
    // The words on the menus are no commands: "File" starts with an accepted letter, yet opens
    // nothing, because the whole line is compared. An empty line opens nothing either.
    const Case cases[] = {{"l\n", Opens::DealExit}, {"L\n", Opens::DealExit},
                          {"f\n", Opens::FileMenu}, {"F\n", Opens::FileMenu},
                          {"d\n", Opens::Nothing},  {"D\n", Opens::Nothing},
                          {"e\n", Opens::Nothing},  {"E\n", Opens::Nothing},
                          {"\n", Opens::Nothing},   {"File\n", Opens::Nothing}};
    // Each table is started directly, the dealt one without a deal before it, so a difference
    // between their command handling cannot hide behind the route that leads there.
    for (ScreenFn table : {SolitareScreen::run, SolitareDealtScreen::run}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.line);
            ScreenRun run;
            run.keys().type(c.line);
            run.open(table);
            // The two menus are told apart by their first entry: Deal stands at row 5 from column
            // 5, Find at row 3 from column 5. Comparing each result with the expected value also
            // proves that the other menu did not open.
            EXPECT_EQ(text_at(run.grid(), 5, 5, 4) == "Deal", c.opens == Opens::DealExit);
            EXPECT_EQ(text_at(run.grid(), 3, 5, 4) == "Find", c.opens == Opens::FileMenu);
            // The table's own prompt gives the first tone and an opened menu's prompt the second.
            // A single tone therefore means that no further prompt was reached.
            EXPECT_EQ(run.keys().tone_hertz().size(), c.opens == Opens::Nothing ? 1u : 2u);
        }
    }
}

// The menu is opened by itself, with no table under it, so cards on the grid can come only from
// its own deal. A line other than a single d or e, in either case, neither deals nor goes back;
// "deal" in full is one of these.
TEST(DealExit, DealDealsAndExitGoesBack) {
    struct Case {
        std::string_view line;
        bool deals;
        bool goes_back;
    };
    const Case cases[] = {{"d\n", true, false},    {"D\n", true, false},  {"e\n", false, true},
                          {"E\n", false, true},    {"x\n", false, false}, {"\n", false, false},
                          {"deal\n", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScreenRun run;
        run.keys().type(c.line);
        run.open(DealExitMenu::run);
        // Column 16 is the left edge of the middle card in the lower row, and 4 is the card colour
        // in kDealtColours.
        EXPECT_EQ(run.grid().at(15, 16).colour == 4, c.deals);  // the second card of the row
        EXPECT_EQ(run.went_back(), c.goes_back);
    }
}

// The same cells over the Draw screen as over the Solitare table; "z" typed at its prompt.
TEST(FileMenu, OverTheDrawScreenAndTheSolitareTable) {
    struct Case {
        const char* name;
        ScreenFn screen;
        std::string_view glyphs;
        std::string_view colours;
    };
    // The two glyph maps are equal; only the colours tell which screen lies below. From row 5
    // down, the cells left of the menu are 6 over Draw and 8 over Solitare, so a menu that painted
    // outside its own cells would break one of the two maps.
    const Case cases[] = {
        {"Draw", DrawScreen::run, R"(████████████████
████Find████████
████Rename█▒████
████New████▒████
████Delete█▒████
████Exit███▒████
███▒▒▒▒▒▒▒▒▒████
████████████████
████████████████
)",
         R"(ffffffffffffffff
2288e77788822222
ff88e7777788ffff
6688e77888888888
6688e77777888888
66887e7788888888
6668888888888888
6666666666688888
6666666666688888
)"},
        {"Solitare", SolitareScreen::run, R"(████████████████
████Find████████
████Rename█▒████
████New████▒████
████Delete█▒████
████Exit███▒████
███▒▒▒▒▒▒▒▒▒████
████████████████
████████████████
)",
         R"(ffffffffffffffff
2288e77788822222
ff88e7777788ffff
8888e77888888888
8888e77777888888
88887e7788888888
8888888888888888
8888888888888888
8888888888888888
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRun run;
        run.keys().type("f\nz");
        run.open(c.screen);
        EXPECT_EQ(glyphs(run.grid(), {2, 1, 10, 16}), c.glyphs);
        // Rows 2 to 10 and columns 1 to 16 hold the complete menu with a margin, including the row
        // above it and two rows below.
        EXPECT_EQ(colours(run.grid(), {2, 1, 10, 16}), c.colours);
        EXPECT_EQ(text_at(run.grid(), 2, 68, 11), "Command:? z");
    }
}

// The member desktop names the Games window twice: the second opens when the first has
// ended, here by way of Solitare, over the table that it left.
TEST(GamesAtTheDesktops, TheMemberDesktopOpensASecondWindowOverWhatTheFirstLeft) {
    SystemRun run;
    // The first g and o reach the table, and the entered z is no command there, so it ends the
    // table and with it the first window. The q is then typed at the second window's prompt.
    at_member_desktop(run, "g\no\nz\nq");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    EXPECT_EQ(glyphs(run.grid(), {9, 11, 17, 51}), R"(█████████████████████████████████████████
██████Games██████████████████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████Solitare████████████████████████▒██
█████████████████████████B to go back█▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████████████████████████████████
)");
    // Around the window there are 8s from the table. Over a fresh desktop the same margin would
    // show 7s and parts of the icons.
    EXPECT_EQ(colours(run.grid(), {9, 11, 17, 51}), R"(88888888888888888888888888888888888888888
882222eeeee222222222222222222222222222888
88888888888888888888888888888888888888888
88888884444448888888888888888888888888888
88888884444448888888888888888888888888888
8888887e777777888888888888888888888888888
8888888888888888888888888e.ee.ee.eeee8888
88888888888888888888888888888888888888888
88888888888888888888888888888888888888888
)");
    EXPECT_EQ(text_at(run.grid(), 2, 68, 11), "Command:? q");
    // The tones belong to the first Games window, the table and the second Games window, in that
    // order.
    EXPECT_EQ(run.keys().tone_hertz(), after_login({300, 300, 300}));

    // When the second ends too, so does the desktop, and the login goes on.
    SystemRun both;
    // An x is no command of the Games window, so each one ends a window. Two are needed here,
    // since the desktop opens the second window as soon as the first has ended.
    at_member_desktop(both, "g\nx\nx\n");
    EXPECT_EQ(both.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(both.shows(testing::kGuestNotice));
    EXPECT_EQ(both.keys().tone_hertz(), after_login({300, 300}));
}

// The guest desktop opens it once: when it ends, the desktop and the login end, and the
// next login waits for a name.
TEST(GamesAtTheDesktops, TheGuestDesktopOpensItOnce) {
    SystemRun run;
    run.keys().type("guest\n");
    run.keys().press_during_wait("g", 500ms);   // ends the greeting; the desktop's first key
    run.keys().press_during_wait("\n", 500ms);  // ends the notice
    run.keys().type("x\n");                     // at the Games window
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // A single 300 follows the 350, and it is the Games window's prompt. A second window, as the
    // member desktop opens, would have added another.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{350, 300}));
    EXPECT_TRUE(run.shows(3, 33, "Kalvorn Inc. Brix"));
    EXPECT_EQ(run.keys().cursor(), (Position{7, 40}));
}

// Every deal is the last act of its menu, and every menu the last act of its table, so
// each runs in the place of the one before.
TEST(Solitare, DealingAHundredThousandTimesLeavesTheStackFlat) {
    SystemRun run;
    at_member_desktop(run, "g\no\n");
    // Each round opens the menu and deals, which makes 200,000 screens in one run. If a screen
    // stayed on the stack while its successor ran, the depth would grow by two a round.
    for (int i = 0; i < 100'000; ++i) run.keys().type("l\nd\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // No key may be left, neither in the console's queue nor among the typed ones. Otherwise the
    // run could have stopped early and the depth below would prove nothing about the later rounds.
    EXPECT_EQ(run.console().keys_waiting(), 0u);
    EXPECT_EQ(run.keys().keys_left(), 0u);
    // The top level, the login, the desktop waiting to open its second Games window, and
    // the running table.
    EXPECT_EQ(run.nav().deepest(), 4);
}

}  // namespace
}  // namespace brix
