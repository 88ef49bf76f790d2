/*
 * Checks the configuration windows and the forty-column graphics screen by the pictures, tones and
 * clock times they leave behind. Whole sessions go through SystemRun, where the keys are typed at
 * the member desktop and lead from menu to menu; single windows are opened directly through
 * ScreenRun, so that what they draw and sound stands alone. In both, the keys are scripted before
 * the run starts, and the results are read once it has stopped. The expected pictures come in
 * pairs, glyphs and colours of the same region, with one hex digit for a cell's colour and "."
 * where the glyph is a space.
 */
#include "screens/options/config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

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

// The line "i" opens the Options menu and "f" its Config window. The "q" has no Enter after it, so
// the run stops with the window still open and the key showing at its prompt.
TEST(Config, TheConfigWindowCoversPartOfTheOptionsMenu) {
    SystemRun run;
    at_member_desktop(run, "i\nf\nq");  // "q" typed at the window's prompt, not yet entered
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // The window with its shadow fills rows 7 to 10 and columns 10 to 46. The region takes one
    // more cell on every side, so that row 6, row 11 and the edge columns show what is left of the
    // Options menu and the desktop.
    EXPECT_EQ(glyphs(run.grid(), {6, 9, 11, 47}), R"(███Config███████▒██████████████████████
██████████████Config Brix██████████████
███Sound config██████████████████████▒█
███Video config██████████████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
██▒████████████████████████████████████
)");
    // The "e" at the start of each entry is the yellow hotkey letter: "Sound config" reads
    // "e7777.777777", the "." being its space.
    EXPECT_EQ(colours(run.grid(), {6, 9, 11, 47}), R"(788777e77888888887777777777777777777777
72222222222222eeeeee.eeee22222222222277
788e7777.777777888888888888888888888887
b88e7777.777777888888888888888888888887
ff8888888888888888888888888888888888887
fff777777777777777777777777777777777777
)");
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? q\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "777777777.7\n");
    // Three tones come before the desktop takes its first line; "i" and "f" then add one each.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300, 300}));
}

// Each window in the same place, with its title, entries and prompt colour.
TEST(Config, EachWindowInTheSharedShape) {
    struct Case {
        const char* name;
        ScreenFn screen;
        std::string_view glyphs;  // rows 7 to 10, columns 10 to 46
        std::string_view colours;
        std::string_view prompt_colours;  // "Command:? z" at row 2, column 68
    };
    // The yellow letters here are the commands tested further down: "s" and "v" in Config, "p" and
    // "s" in Sound config, "a" and "v" in Video config. Only Sound config has a yellow prompt; the
    // other two leave it grey.
    const Case cases[] = {
        {"Config", ConfigMenu::run, R"(█████████████Config Brix█████████████
██Sound config██████████████████████▒
██Video config██████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)",
         R"(2222222222222eeeeee.eeee2222222222227
88e7777.77777788888888888888888888888
88e7777.77777788888888888888888888888
7888888888888888888888888888888888888
)",
         "777777777.7\n"},
        {"Sound config", SoundConfigMenu::run, R"(█████████████Config Brix█████████████
██PC sound██████████████████████████▒
██Sound Blaster█████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)",
         R"(2222222222222eeeeee.eeee2222222222227
88e7.77777888888888888888888888888888
88e7777.77777778888888888888888888888
7888888888888888888888888888888888888
)",
         "eeeeeeeee.e\n"},
        {"Video config", VideoConfigMenu::run, R"(█████████████Config Brix█████████████
██ASICII graphics███████████████████▒
██VGA graphics██████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)",
         R"(2222222222222eeeeee.eeee2222222222227
88e77777.7777777788888888888888888888
88e77.7777777788888888888888888888888
7888888888888888888888888888888888888
)",
         "777777777.7\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new run for each case starts with no tones recorded, which is why a single tone is
        // expected each time.
        ScreenRun run;
        run.keys().type("z");  // at the prompt, not yet entered
        run.open(c.screen);
        EXPECT_EQ(glyphs(run.grid(), {7, 10, 10, 46}), c.glyphs);
        EXPECT_EQ(colours(run.grid(), {7, 10, 10, 46}), c.colours);
        EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? z\n");
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), c.prompt_colours);
        EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
    }
}

// Either sound choice shows the same box, which replaces the title, pauses two seconds
// and goes back to the desktop.
TEST(Config, BothSoundChoicesSayOk) {
    for (std::string_view choice : {"s\n", "S\n", "p\n", "P\n"}) {
        SCOPED_TRACE(choice);
        ScreenRun run;
        run.keys().type(choice);
        run.open(SoundConfigMenu::run);
        // The new title is shorter than "Config Brix", so this also checks that the bar was
        // cleared behind it, and that neither entry shows below.
        EXPECT_EQ(glyphs(run.grid(), {7, 10, 10, 46}), R"(█████████████OK!█████████████████████
███OK!██████████████████████████████▒
████████████████████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)");
        EXPECT_EQ(colours(run.grid(), {7, 10, 10, 46}), R"(2222222222222eee222222222222222222227
8887778888888888888888888888888888888
8888888888888888888888888888888888888
7888888888888888888888888888888888888
)");
        // The menu's tone and then the box's. This has to be an ASSERT, since the next line reads
        // the second record.
        ASSERT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300}));
        // Measured from the start of the box's tone, so the time that the menu's tone took does
        // not count. The tone sounds within the two seconds and does not lengthen them.
        EXPECT_EQ(run.keys().now() - run.keys().tones()[1].started, 2s);
        EXPECT_TRUE(run.went_back());
    }
}

TEST(Config, EachLetterOpensItsWindow) {
    struct Case {
        ScreenFn screen;
        std::string_view line;
        int col;
        std::string_view entry;  // on row 8
    };
    // The same letter leads elsewhere depending on the window: "v" in Config opens Video config,
    // and "v" there starts the loading screen. Each window is known by the first text on row 8,
    // which differs for all of them.
    const Case cases[] = {{ConfigMenu::run, "s\n", 12, "PC sound"},
                          {ConfigMenu::run, "S\n", 12, "PC sound"},
                          {ConfigMenu::run, "v\n", 12, "ASICII graphics"},
                          {ConfigMenu::run, "V\n", 12, "ASICII graphics"},
                          {VideoConfigMenu::run, "v\n", 11, "PLEASE WAIT..."},
                          {VideoConfigMenu::run, "V\n", 11, "PLEASE WAIT..."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScreenRun run;
        run.keys().type(c.line);
        run.open(c.screen);
        // The final grid would not do for "PLEASE WAIT...", because that screen redraws itself in
        // forty columns after its pause.
        const Grid& shown = run.keys().frames().back();  // the last wait's picture
        EXPECT_EQ(text_at(shown, 8, c.col, static_cast<int>(c.entry.size())), c.entry);
    }
}

// The choice is recorded nowhere: the next desktop's File menu sounds as every tone did.
TEST(Config, TheSoundChoiceChangesNoTone) {
    SystemRun run;
    // The last "f" is typed for the desktop that follows the "OK!" box, not for the Options menu
    // as the first one is.
    at_member_desktop(run, "i\nf\ns\np\nf\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_TRUE(run.shows(3, 6, "ind"));
    // Three tones before the desktop's first line, then one for each of the five lines: 3 + 5 = 8.
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 350, 300, 300, 300, 300, 300}));
    // The first tone sounded before the choice was made, so comparing the others with it shows
    // that the choice altered no length.
    for (const testing::ToneRecord& tone : run.keys().tones()) {
        EXPECT_EQ(tone.duration, run.keys().tones().front().duration);
    }
}

// The 37 grey cells expected on row 8 are columns 10 to 46, the full width of the windows with
// their shadow.
TEST(Config, AsciiGraphicsOpensTheDesktop) {
    for (std::string_view choice : {"a\n", "A\n"}) {
        SCOPED_TRACE(choice);
        SystemRun run;
        at_member_desktop(run, "i\nf\nv\n" + std::string(choice));
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_EQ(run.grid().mode(), Mode::Vga12);
        // Grey where the windows stood, and the new desktop's green prompt.
        EXPECT_EQ(colours(run.grid(), {8, 10, 8, 46}), std::string(37, '7') + "\n");
        // The green tells the new desktop's prompt from those of Config and Video config, which
        // are grey in the same cells.
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "222222222.f\n");
    }
}

TEST(Config, NoOtherLetterIsACommand) {
    struct Case {
        ScreenFn screen;
        std::string_view line;
    };
    // "b" and "g" begin the second words of entries, which are not hotkeys. "sp" and "VGA" start
    // with a valid letter, but a command is the one letter alone, so a longer line matches
    // nothing.
    const Case cases[] = {{ConfigMenu::run, "c\n"},      {ConfigMenu::run, "\n"},
                          {SoundConfigMenu::run, "b\n"}, {SoundConfigMenu::run, "sp\n"},
                          {VideoConfigMenu::run, "g\n"}, {VideoConfigMenu::run, "VGA\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScreenRun run;
        run.keys().type(c.line);
        run.open(c.screen);
        // An unknown line just ends the screen: it does not go back to the desktop, no second
        // window sounds its tone, and the mode stays as it was.
        EXPECT_FALSE(run.went_back());
        EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
        EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    }
}

// The guest desktop's pieces, laid out for 80x30, written into 40x25: the full-width rows
// wrap onto two rows each and scroll the title bar away, the Applications icon wraps to
// the left edge, and the cells beyond the grid (its shadow, the arrival stamp) are left
// out.
constexpr const char* kVgaGlyphs = R"(████████████████████████████████████████
KFilern Optionsix█Help██████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
█████████▒█████████████████████▒████████
███████▒█▒█████████████████████▒████████
███████▒▒▒███████████████▒▒▒▒▒▒▒████████
███Games█████████████████Main███████A███
pplications█████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
████████████████████████████████████████
                                        
                                        
)";
// Cell for cell the colours of the glyphs above. On row 19 the white "A" stands in column 37; the
// 11 letters of "pplications" do not fit in the three cells after it, so they move together to
// column 1 of row 20. The last two rows hold only spaces.
constexpr const char* kVgaColours = R"(7777777777777777777777777777777777777777
ef777ee.777f777ee7777f777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
77bbbbbbb777777777777777bbbbbbb777777777
bbbbbbbfff77777777777777ffffffff77777777
ffffffffff77777777777777ffffffff77777777
ffffffffff777777777777777fffffff77777777
777f777777777777777777777f7777777777f777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
7777777777777777777777777777777777777777
........................................
........................................
)";

TEST(VgaGraphics, LoadsThenRedrawsTheDesktopInTheFortyColumnMode) {
    ScreenRun run;
    run.open(VgaLoadingScreen::run);

    // What was shown during the two-second pause, before the mode changed.
    const std::vector<Grid>& frames = run.keys().frames();
    // Searching from the back gives the last picture still in the old mode, the one that stood
    // just before the change.
    const auto loading = std::find_if(frames.rbegin(), frames.rend(),
                                      [](const Grid& g) { return g.mode() == Mode::Vga12; });
    // Without such a picture the iterator could not be dereferenced below, so the test stops here.
    ASSERT_NE(loading, frames.rend());
    EXPECT_EQ(glyphs(*loading, {7, 10, 10, 46}), R"(█████████████VGA GRAPHICS LOADING...█
█PLEASE WAIT...█████████████████████▒
████████████████████████████████████▒
█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒
)");
    EXPECT_EQ(colours(*loading, {7, 10, 10, 46}), R"(2222222222222eee.eeeeeeee.eeeeeeeeee7
8777777.77777778888888888888888888888
8888888888888888888888888888888888888
7888888888888888888888888888888888888
)");
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
    // The screen was opened alone and no earlier tone holds it up, so the pause is all the time
    // that passes.
    EXPECT_EQ(run.keys().now(), 2s);

    EXPECT_EQ(run.grid().mode(), Mode::Vga13);
    EXPECT_EQ(run.grid().rows(), 25);
    EXPECT_EQ(run.grid().cols(), 40);
    EXPECT_EQ(screen_text(run.grid()), kVgaGlyphs);
    EXPECT_EQ(colours(run.grid(), {1, 1, 25, 40}), kVgaColours);
    EXPECT_FALSE(run.went_back());  // it ends; nothing follows it
}

// Two sessions with the same keys: the first stops at the notice to show the mode there, the
// second has one key more and goes on to the desktop.
TEST(VgaGraphics, TheModeHoldsUntilTheNextDesktopBringsBackEightyByThirty) {
    SystemRun in_vga;
    at_member_desktop(in_vga, "i\nf\nv\nv\n");
    // Every screen above the desktop ends, the desktop ends, and the login's guest notice
    // is drawn in the forty-column mode, where it waits for a key.
    EXPECT_EQ(in_vga.run(), SystemRun::Outcome::Waiting);
    EXPECT_EQ(in_vga.grid().mode(), Mode::Vga13);

    SystemRun run;
    at_member_desktop(run, "i\nf\nv\nv\n");
    // The "z" does two things: it ends the notice's wait, and it stays queued to become the first
    // key at the new desktop's prompt, where it is looked for below.
    run.keys().press_during_wait("z", 3s);  // comes after the pause, at the notice
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_EQ(run.grid().mode(), Mode::Vga12);
    EXPECT_EQ(run.grid().rows(), 30);
    EXPECT_EQ(run.grid().cols(), 80);
    EXPECT_TRUE(run.shows(1, 30, "Kalvorn Inc. Brix"));
    EXPECT_TRUE(run.shows(2, 68, "Command:? z"));
    EXPECT_FALSE(run.shows(13, 3, "Top secret"));  // the guest desktop, after the notice
}

}  // namespace
}  // namespace brix
