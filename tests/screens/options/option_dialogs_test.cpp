#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "screens/options/change_dialog.h"
#include "screens/options/quick_load_dialog.h"
#include "screens/screen_run.h"

namespace brix {
namespace {

using testing::colours;
using testing::glyphs;
using testing::ScreenRun;
using testing::text_at;

TEST(ChangeDialog, AsksTwiceInItsOwnWindowAndReportsTheChange) {
    ScreenRun run;
    run.keys().type("old\nnew\n");
    run.open(ChangeDialog::run);

    // "New Name" is asked for over its label, "New Name?", which it covers exactly.
    EXPECT_EQ(glyphs(run.grid(), {3, 4, 12, 60}),
              R"(█████████████████████████████████████████████████████████
████████████████████Change███████████████████████████████
███████████████████████████████████████████████████████▒█
███Origanal Directory name? old           █████████████▒█
███New Name? new                          █████████████▒█
███████████████████████████████████████████████████████▒█
███STATUS:████Directory changed!███████████████████████▒█
███████████████████████████████████████████████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
█████████████████████████████████████████████████████████
)");
    // Each cell's colour is one hex digit, and a dot stands where the glyph is a space, so the
    // dots after the two answers are the rest of their input fields.
    EXPECT_EQ(colours(run.grid(), {3, 4, 12, 60}),
              R"(777777777777777777777777777777777777777777777777777777777
72222222222222222222eeeeee2222222222222222222222222222277
788888888888888888888888888888888888888888888888888888887
788eeeeeeee.eeeeeeeee.eeeee.eee...........888888888888887
788eee.eeeee.eee..........................888888888888887
788888888888888888888888888888888888888888888888888888887
788eeeeeee8888eeeeeeeee.eeeeeeee8888888888888888888888887
788888888888888888888888888888888888888888888888888888887
778888888888888888888888888888888888888888888888888888887
777777777777777777777777777777777777777777777777777777777
)");
    EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 300}));
    // Keys running out inside the dialog would end the run just as quietly, so the return is
    // checked by itself.
    EXPECT_TRUE(run.went_back());
}

TEST(ChangeDialog, ReportsTheChangeEvenForEmptyLines) {
    ScreenRun run;
    run.keys().type("\n\n");
    run.open(ChangeDialog::run);
    // The 29 cells are 7 of label, 4 of background and 18 of message.
    EXPECT_EQ(text_at(run.grid(), 9, 7, 29), "STATUS:████Directory changed!");
    EXPECT_TRUE(run.went_back());
}

TEST(QuickLoadDialog, AsksInTheFileDialogWindowWithoutAnyTone) {
    ScreenRun run;
    run.keys().type("game.sav\n");
    // The answer is written over the typed name: both start at column 18, after the 11 cells of
    // "Load what? ", and its 15 characters cover the 8 of "game.sav".
    run.open(QuickLoadDialog::run);

    // Its title stands further left than the file operations'.
    EXPECT_EQ(glyphs(run.grid(), {3, 4, 9, 56}),
              R"(█████████████████████████████████████████████████████
██████████████Quick Load█████████████████████████████
███████████████████████████████████████████████████▒█
███Load what? FILE NOT FOUND!          ████████████▒█
███████████████████████████████████████████████████▒█
██▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█
█████████████████████████████████████████████████████
)");
    EXPECT_EQ(colours(run.grid(), {3, 4, 9, 56}),
              R"(77777777777777777777777777777777777777777777777777777
72222222222222eeeee.eeee22222222222222222222222222277
78888888888888888888888888888888888888888888888888887
788eeee.eeeee.eeee.eee.eeeeee..........88888888888887
78888888888888888888888888888888888888888888888888887
77888888888888888888888888888888888888888888888888887
77777777777777777777777777777777777777777777777777777
)");
    EXPECT_TRUE(run.keys().tones().empty());
    EXPECT_TRUE(run.went_back());
}

}  // namespace
}  // namespace brix
