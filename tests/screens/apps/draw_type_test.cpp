/*
 * Plays scripted keys into the Draw and Type screens and the Save as dialog, then checks what is
 * left on the grid, the tones and whether a desktop came next. Keys are queued before open(),
 * because open() runs the screen until it ends or finds no more keys, and the checks read the
 * state after that. A last key without a newline therefore holds a prompt open for its picture.
 * Pictures come in pairs over the same cells: glyphs() gives the characters, and colours() gives
 * one colour digit for each cell, or a dot where the cell is blank.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "screens/apps/draw_screen.h"
#include "screens/apps/save_as_dialog.h"
#include "screens/apps/type_screen.h"
#include "screens/screen_run.h"
#include "session/system.h"
#include "support/scripted_frontend.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::colours;
using testing::glyphs;
using testing::ScreenRun;
using testing::text_at;

// Over the desktop's grey, "z" typed at the prompt and not yet entered.
TEST(Draw, TheDrawFrameWithItsToolStripAndAWhitePrompt) {
    ScreenRun run;
    // An entered "z" would end the screen; left open, it keeps the prompt in the picture and shows
    // the colour that typed text takes there, at column 78.
    run.keys().type("z");
    run.open(DrawScreen::run);

    // The tool strip and the area to its right are both solid blocks, so this picture cannot tell
    // them apart. It pins the texts and their columns; the colours below pin the strip.
    EXPECT_EQ(glyphs(run.grid(), {1, 1, 19, 80}),
              R"(█████████████████████████████Kalvorn Inc. Brix██████████████████████████████████
███████████████████████████████████████████████████████████████████Command:? z██
█████████████████████████████Draw███████████████████████████████████████████████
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
)");
    // In rows 5 to 17 the strip is the run of 6 at the left and the drawing area the 8 after it.
    // Rows 18 and 19 are the desktop's grey 7, which shows that the frame ends at row 17.
    EXPECT_EQ(colours(run.grid(), {1, 1, 19, 80}),
              R"(33333333333333333333333333333eeeeeee.eeee.eeee3333333333333333333333333333333333
ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff.fff
22222222222222222222222222222eeee22222222222222222222222222222222222222222222222
ff77ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
66666666666888888888888888888888888888888888888888888888888888888888888888888888
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
)");
    // The whole list is compared, so a second tone would fail here as much as a missing one.
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
}

// The whole line decides, in either case of the letter: "bb" begins with the right letter and
// still ends the screen, as the empty line does.
TEST(Draw, BackOpensTheDesktopAndAnythingElseEndsTheScreen) {
    struct Case {
        std::string_view line;
        bool goes_back;
    };
    const Case cases[] = {{"b\n", true}, {"B\n", true},   {"a\n", false},
                          {"\n", false}, {"bb\n", false}, {"d\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new run for each case, so that neither the picture nor the answer of went_back()
        // carries over from the line before.
        ScreenRun run;
        run.keys().type(c.line);
        run.open(DrawScreen::run);
        EXPECT_EQ(run.went_back(), c.goes_back);
    }
}

// The document line is typed in yellow at row 6 without a tone; the SAVE? box follows at
// once and asks in grey.
TEST(Type, TheTypeFrameTheDocumentLineAndTheSaveBox) {
    // With no key queued, the run stops at the first thing Type reads, which is the document line.
    // That separates its silence from the tone that comes later with the SAVE? box.
    ScreenRun at_document;
    at_document.open(TypeScreen::run);
    // Column 5 still holds the frame's block: the prompt is "? " in columns 3 and 4, and typed
    // text would start right after it.
    EXPECT_EQ(text_at(at_document.grid(), 6, 3, 3), "? █");
    EXPECT_TRUE(at_document.keys().tones().empty());

    ScreenRun run;
    // The newline enters "memo" as the document line; the "z" then stays unentered at the SAVE?
    // box's own prompt.
    run.keys().type("memo\nz");
    run.open(TypeScreen::run);
    EXPECT_EQ(glyphs(run.grid(), {1, 1, 20, 80}),
              R"(█████████████████████████████Kalvorn Inc. Brix██████████████████████████████████
███████████████████████████████████████████████████████████████████Command:? z██
████████████████████████████████████████████████████████████████████████████████
█████████████████████████████Type███████████████████████████████████████████████
██File██████████████████████████████████████████████████████████████████████████
██? memo████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
█████████SAVE?██████████████████████████████████████████████████████████████████
████Save changes?█████████████████████████▒█████████████████████████████████████
████Yes███No███Quit███████████████████████▒█████████████████████████████████████
██████████████████████████████████████████▒█████████████████████████████████████
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
████████████████████████████████████████████████████████████████████████████████
)");
    // In row 12 the yellow cells are columns 6, 11 and 16: the "e" of Yes, the "N" of No and the
    // "Q" of Quit, the letters that the prompt accepts. In row 2 only the prompt's own cells, 68
    // to 78, turn grey; the bar around them stays white.
    EXPECT_EQ(colours(run.grid(), {1, 1, 20, 80}),
              R"(33333333333333333333333333333eeeeeee.eeee.eeee3333333333333333333333333333333333
fffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff777777777.7ff
77777777777777777777777777777777777777777777777777777777777777777777777777777777
22222222222222222222222222222eeee22222222222222222222222222222222222222222222222
ff77ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff
88e.eeee888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
882222222eeeee222222222222222222222222222288888888888888888888888888888888888888
8877eeee.eeeeeeee777777777777777777777777778888888888888888888888888888888888888
88777e7777e7777e7777777777777777777777777778888888888888888888888888888888888888
88777777777777777777777777777777777777777778888888888888888888888888888888888888
88877777777777777777777777777777777777777778888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888888888888888888888888888
77777777777777777777777777777777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777777777777777777777777777777
)");
    // Two lines were read but one tone sounded, and the check above found none at the document
    // line, so this one belongs to the SAVE? box.
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
}

// The document line's content does not decide what follows: a bare newline leaves row 6 as it was
// and goes on to the same box and prompt.
TEST(Type, AnEmptyDocumentLineStillBringsTheSaveBox) {
    ScreenRun run;
    run.keys().type("\nz");
    run.open(TypeScreen::run);
    EXPECT_EQ(text_at(run.grid(), 6, 3, 3), "? █");
    EXPECT_EQ(text_at(run.grid(), 10, 10, 5), "SAVE?");
    EXPECT_EQ(text_at(run.grid(), 2, 68, 11), "Command:? z");
}

// Yes is its yellow "e"; No and Quit both go back; the "Y" of Yes and everything else
// end the screen.
TEST(Type, TheSavePromptsCommands) {
    struct Case {
        std::string_view line;
        bool saves;
        bool goes_back;
    };
    // "y" and "yes" stand among the lines that end the screen, because only the highlighted letter
    // on its own counts as the answer.
    const Case cases[] = {
        {"e\n", true, true},     {"E\n", true, true},  {"n\n", false, true},  {"N\n", false, true},
        {"q\n", false, true},    {"Q\n", false, true}, {"y\n", false, false}, {"Y\n", false, false},
        {"yes\n", false, false}, {"\n", false, false}, {"s\n", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ScreenRun run;
        run.keys().type("memo\n");
        run.keys().type(c.line);
        run.keys().type("a name\n");  // for Save as, if it opens
        run.open(TypeScreen::run);
        // Save as puts its title over row 4, where Type has its own from column 30. Without the
        // dialog these ten cells read as six blocks and "Type", so the comparison tells the two
        // apart, and it still works after going back because the title is left on the grid.
        EXPECT_EQ(text_at(run.grid(), 4, 24, 10) == "Save as...", c.saves);
        EXPECT_EQ(run.went_back(), c.goes_back);
    }
}

// The answer covers the typed name from column 18: its first two letters show before it
// and what was typed beyond column 28 after it.
TEST(SaveAs, FileSavedOverTheTypedNameThenTwoSecondsAndTheDesktop) {
    ScreenRun run;
    // Three entered lines: the document, the "e" that opens Save as, and a name of 25 characters,
    // long enough to reach past the message that is written over it.
    run.keys().type("memo\ne\nletter-to-the-members.txt\n");
    run.open(TypeScreen::run);

    // The name starts at column 16, so "FILE SAVED!" in columns 18 to 28 replaces its 3rd to 13th
    // characters, and the 14th, a hyphen, shows at column 29. The dialog itself begins at column
    // 5: it hides "memo" and the "le" of File but leaves the "? " and "Fi" to its left, and the
    // SAVE? box below stays as it was.
    EXPECT_EQ(glyphs(run.grid(), {3, 1, 15, 56}),
              R"(████████████████████████████████████████████████████████
███████████████████████Save as...███████████████████████
██Fi██████████████████████████████████████████████████▒█
██? ██Save as? leFILE SAVED!-members.txt  ████████████▒█
██████████████████████████████████████████████████████▒█
█████▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
████████████████████████████████████████████████████████
█████████SAVE?██████████████████████████████████████████
████Save changes?█████████████████████████▒█████████████
████Yes███No███Quit███████████████████████▒█████████████
██████████████████████████████████████████▒█████████████
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█████████████
████████████████████████████████████████████████████████
)");
    // Name and message share one yellow, so the colours show the overlap only at column 22: the
    // dot is the blank inside "FILE SAVED!", where the name had its first hyphen.
    EXPECT_EQ(colours(run.grid(), {3, 1, 15, 56}),
              R"(77777777777777777777777777777777777777777777777777777777
22222222222222222222222eeee.eeeee22222222222222222222222
ff77888888888888888888888888888888888888888888888888888f
88e.88eeee.eee.eeeeee.eeeeeeeeeeeeeeeeee..88888888888888
88888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888
88888888888888888888888888888888888888888888888888888888
882222222eeeee222222222222222222222222222288888888888888
8877eeee.eeeeeeee777777777777777777777777778888888888888
88777e7777e7777e7777777777777777777777777778888888888888
88777777777777777777777777777777777777777778888888888888
88877777777777777777777777777777777777777778888888888888
88888888888888888888888888888888888888888888888888888888
)");
    // One tone comes from the SAVE? box, as the Type test shows, so the other two follow the "e".
    // This is an ASSERT because the next check reads the last tone and needs one to exist.
    ASSERT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 300}));
    // Exact equality holds only if the pause starts with the last tone and nothing else takes time
    // before the run stops.
    EXPECT_EQ(run.keys().now() - run.keys().tones().back().started, 2s);
    EXPECT_TRUE(run.went_back());
}

// Opened directly, without Type before it. The message keeps its place at column 18 however short
// the name is, which leaves three blanks after "Save as?" where a name's first two letters would
// show.
TEST(SaveAs, AnEmptyNameIsSavedAlike) {
    ScreenRun run;
    run.keys().type("\n");
    run.open(SaveAsDialog::run);
    EXPECT_EQ(text_at(run.grid(), 6, 7, 22), "Save as?   FILE SAVED!");
    EXPECT_TRUE(run.went_back());
}

// With the real desktops behind it: the key that ends the pause is the first key of the
// member desktop's command line.
TEST(SaveAs, AKeyCutsThePauseShortAndArrivesAtTheDesktopsPrompt) {
    // Built by hand in this order, since the console works on the frontend and the navigator on
    // the console; brix_desktops() supplies the desktops that the dialog goes back to.
    testing::ScriptedFrontend keys;
    Console console(keys);
    console.set_mode(Mode::Vga12);
    Navigator nav(console, brix_desktops());
    // Set before open(), because the session kind has to be in place when the dialog goes back to
    // a desktop.
    nav.set_session(SessionKind::Member);
    keys.type("memo\ne\nname\n");
    keys.press_during_wait("x", 1s);
    // The "x" is never entered, so the desktop's prompt runs out of keys and the exception comes
    // out of open(). The console keeps its last picture, which the checks below read.
    EXPECT_THROW(nav.open(TypeScreen::run), testing::ScriptExhausted);

    const Micros waited = keys.now() - keys.tones().back().started;
    // Both bounds are needed: 0 would mean that there was no pause to cut short, and 2 s that the
    // key did not end it.
    EXPECT_GT(waited, 0s);
    EXPECT_LT(waited, 2s);
    // The "x" at column 78 shows that the pause only noticed the key and left it for the next
    // prompt to read.
    EXPECT_EQ(text_at(console.display().grid(), 2, 68, 11), "Command:? x");
    EXPECT_EQ(text_at(console.display().grid(), 13, 3, 10), "Top secret");
}

}  // namespace
}  // namespace brix
