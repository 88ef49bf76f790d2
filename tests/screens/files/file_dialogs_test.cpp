/*
 * Drives the Find, Delete, Rename and New dialogs with typed names and checks their fixed answers,
 * their tones and where control goes afterwards. The first tests open a dialog directly through
 * ScreenRun and look at its picture and at whether it went back. The last two reach Find through
 * login, desktop and File menu, because the pause after the answer and the desktop that follows
 * can be seen only in a whole run. They measure that pause on the run's own clock, from the low
 * tone that goes with the answer.
 */
#include "screens/files/file_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

#include "screens/screen_run.h"
#include "support/system_run.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::colours;
using testing::glyphs;
using testing::kLeaderLogin;
using testing::ScreenRun;
using testing::SystemRun;
using testing::text_at;

// The name has 25 characters and fills the field from column 18 to column 42. The answer has 14
// and starts at column 18 too, so it replaces "a-very-long-fi" and leaves "le-name.txt" from
// column 32 on.
TEST(FileDialogs, FindDrawsTheOneFieldWindowOverWhatIsThere) {
    ScreenRun run;
    run.keys().type("a-very-long-file-name.txt\n");
    run.open(FindDialog::run);

    // The typed name runs on under the answer; what the answer leaves of it stays.
    EXPECT_EQ(glyphs(run.grid(), {3, 4, 10, 56}),
              R"(█████████████████████████████████████████████████████
████████████████████Find█████████████████████████████
███████████████████████████████████████████████████▒█
███Find what? FILE NOT FOUNDle-name.txt████████████▒█
███████████████████████████████████████████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
█████████████████████████████████████████████████████
█████████████████████████████████████████████████████
)");
    EXPECT_EQ(colours(run.grid(), {3, 4, 10, 56}),
              R"(77777777777777777777777777777777777777777777777777777
72222222222222222222eeee22222222222222222222222222277
78888888888888888888888888888888888888888888888888887
788eeee.eeeee.eeee.eee.eeeeeeeeeeeeeeee88888888888887
78888888888888888888888888888888888888888888888888887
77888888888888888888888888888888888888888888888888887
77777777777777777777777777777777777777777777777777777
77777777777777777777777777777777777777777777777777777
)");
    EXPECT_TRUE(run.went_back());
}

// The window is one row taller than Find's: fields in rows 6 and 7, the answer in row 8 from
// column 18, and the lower shadow in row 9. Both typed names remain readable because the answer
// has a row to itself.
TEST(FileDialogs, NewHasTwoFieldRowsAndAnswersBelowThem) {
    ScreenRun run;
    run.keys().type("memo\ndocs\n");
    run.open(NewDialog::run);

    EXPECT_EQ(glyphs(run.grid(), {3, 4, 10, 56}),
              R"(█████████████████████████████████████████████████████
████████████████████New██████████████████████████████
███████████████████████████████████████████████████▒█
███Name? memo                          ████████████▒█
███Directory? docs                     ████████████▒█
██████████████NO! heh heh!█████████████████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
█████████████████████████████████████████████████████
)");
    EXPECT_EQ(colours(run.grid(), {3, 4, 10, 56}),
              R"(77777777777777777777777777777777777777777777777777777
72222222222222222222eee222222222222222222222222222277
78888888888888888888888888888888888888888888888888887
788eeeee.eeee..........................88888888888887
788eeeeeeeeee.eeee.....................88888888888887
78888888888888eee.eee.eeee888888888888888888888888887
77888888888888888888888888888888888888888888888888887
77777777777777777777777777777777777777777777777777777
)");
    EXPECT_TRUE(run.went_back());
}

// Whatever is typed, each dialog gives its fixed answer at its own cells, with its tones.
TEST(FileDialogs, AnswersTheirColumnsAndTones) {
    // The shown text is 51 cells wide and includes the window's right shadow at column 55, so a
    // field or answer that ran too far would be noticed.
    struct Case {
        const char* name;
        ScreenFn dialog;
        std::string_view typed;
        int row;
        std::string_view shown;  // columns 5 to 55
        std::vector<int> tones;
    };
    // Each question sounds 300 and FILE NOT FOUND sounds 40, while New's answer sounds another
    // 300. In Rename the second name starts at column 20 and the answer at 26, so "new.txt" keeps
    // six letters and loses its last t.
    const Case cases[] = {
        {"Find answers where the typing began",
         FindDialog::run,
         "notes.txt\n",
         6,
         "██Find what? FILE NOT FOUND           ████████████▒",
         {300, 40}},
        {"Find answers an empty line the same",
         FindDialog::run,
         "\n",
         6,
         "██Find what? FILE NOT FOUND           ████████████▒",
         {300, 40}},
        {"Delete answers straight after its prompt",
         DeleteDialog::run,
         "notes.txt\n",
         6,
         "██Delete whatFILE NOT FOUND           ████████████▒",
         {300, 40}},
        {"Rename asks twice on one row and answers at 26",
         RenameDialog::run,
         "old.txt\nnew.txt\n",
         6,
         "██To what:   ? new.txFILE NOT FOUND   ████████████▒",
         {300, 300, 40}},
        {"New asks the name on the first field",
         NewDialog::run,
         "memo\ndocs\n",
         6,
         "██Name? memo                          ████████████▒",
         {300, 300, 300}},
        {"New asks the directory over its label",
         NewDialog::run,
         "memo\ndocs\n",
         7,
         "██Directory? docs                     ████████████▒",
         {300, 300, 300}},
        {"New answers below the fields even to empty lines",
         NewDialog::run,
         "\n\n",
         8,
         "█████████████NO! heh heh!█████████████████████████▒",
         {300, 300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenRun run;
        run.keys().type(c.typed);
        run.open(c.dialog);
        EXPECT_EQ(text_at(run.grid(), c.row, 5, 51), c.shown);
        EXPECT_EQ(run.keys().tone_hertz(), c.tones);
        EXPECT_TRUE(run.went_back());
    }
}

// When the two-second pause began: the answer's low tone starts just before it.
Micros pause_start(SystemRun& run) {
    const auto& tones = run.keys().tones();
    // The search runs backwards to find the latest 40 hertz tone. It suits dialogs that answer
    // FILE NOT FOUND; New plays no such tone and would give -1.
    const auto low = std::find_if(tones.rbegin(), tones.rend(),
                                  [](const testing::ToneRecord& t) { return t.hertz == 40; });
    return low == tones.rend() ? Micros{-1} : low->started;
}

TEST(FileDialogs, AKeyDuringThePauseOpensTheDesktopAtOnceAndWaitsAtItsPrompt) {
    SystemRun run;
    run.keys().type(kLeaderLogin);
    run.keys().press_during_wait("f", 1s);
    // The f pressed before this is the desktop's first key, and the Enter here completes it and
    // opens the File menu. The next f chooses Find, which then reads the name.
    run.keys().type("\nf\nnotes.txt\n");
    // The key's second counts from the first wait it is next in, the tones' included, so
    // it comes some time into the pause.
    run.keys().press_during_wait("x", 1s);
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // A result above zero shows that the pause had begun, and one below two seconds that the key
    // cut it short.
    const Micros waited = run.keys().now() - pause_start(run);
    EXPECT_GT(waited, 0s);
    EXPECT_LT(waited, 2s);
    // The x that ended the pause is not swallowed: it appears at the new desktop's prompt.
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? x\n");
    EXPECT_TRUE(run.shows(13, 3, "Top secret"));  // the leader's desktop is a member's
}

TEST(FileDialogs, WithoutAKeyThePauseLastsTwoSecondsAndTheGuestGetsTheGuestDesktop) {
    SystemRun run;
    run.keys().type("guest\n");
    run.keys().press_during_wait("f", 500ms);   // ends the greeting, then waits in the queue
    run.keys().press_during_wait("\n", 500ms);  // ends the notice
    run.keys().type("f\nnotes.txt\n");
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);

    // With no key queued the pause runs its full length, and the desktop's prompt then waits
    // without moving the clock, so the difference is exactly two seconds.
    EXPECT_EQ(run.keys().now() - pause_start(run), 2s);
    EXPECT_TRUE(run.shows(2, 68, "Command:? "));
    EXPECT_FALSE(run.shows(13, 3, "Top secret"));
    // These four cells held the dialog's title, Find, in yellow. The 7s show that the desktop was
    // drawn afresh over it.
    EXPECT_EQ(colours(run.grid(), {4, 24, 4, 27}),
              "7777\n");  // the dialog went with the old picture
}

}  // namespace
}  // namespace brix
