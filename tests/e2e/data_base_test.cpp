/*
 * Drives a logged-in brix from the desktop to the record search, on to a found card and back,
 * comparing the screen with fixed pictures on the way. A picture is a pair of tables, one of
 * glyphs and one of colour digits, checked row by row. The comparisons come after waits for a
 * text, the cursor or an idle program, because a half-drawn screen would not match.
 */
#include <gtest/gtest.h>

#include <string>

#include "e2e/brix_session.h"
#include "support/member_desktop_picture.h"

namespace brix::e2e {
namespace {

// Rows 8 to 19 from column 13: the window, a cell of the desktop around it, and the
// icon labels of row 19 below its shadow.
constexpr int kTop = 8;
// Character i of a table's row is column 13 + i: the window titles begin at i = 10, the column 23
// that the test waits on.
constexpr int kLeft = 13;
constexpr int kWidth = 41;

constexpr const char* kSearchGlyphs[] = {
    "█████████████████████████████████████████", "██████████Data Base:█████████████████████",
    "██████████████████████████████████████▒██", "██████████████████████████████████████▒██",
    "██████████████████████████████████████▒██", "███Name: ?                     ███████▒██",
    "██████████████████████████████████████▒██", "██████████████████████████████████████▒██",
    "██████████████████████████████████████▒██", "██████████████████████████████████████▒██",
    "███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██", "█████████████Main███████Applications█████",
};
// A digit stands for the colour of the glyph in the same place above, a dot for a blank cell. The
// window's body and its ▒ shadow share colour 8, so only the glyphs tell them apart.
constexpr const char* kSearchColours[] = {
    "77777777777777777777777777777777777777777", "7722222222eeee.eeeee222222222222222222777",
    "77888888888888888888888888888888888888877", "77888888888888888888888888888888888888877",
    "77888888888888888888888888888888888888877", "778eeeee.e.....................8888888877",
    "77888888888888888888888888888888888888877", "77888888888888888888888888888888888888877",
    "77888888888888888888888888888888888888877", "77888888888888888888888888888888888888877",
    "77788888888888888888888888888888888888877", "7777777777777f7777777777f7777777777777777",
};

constexpr const char* kCardGlyphs[] = {
    "█████████████████████████████████████████", "██████████Vald:██████████████████████████",
    "██████████████████████████████████████▒██", "███Name: Vald█████████████████████████▒██",
    "███Age: 13████████████████████████████▒██", "███Rank: Leader (heh, heh)████████████▒██",
    "███E-MAIL: vald@kalvorn.example███████▒██", "███Quote: I hate proggraming a mouse██▒██",
    "██████████████████████████████████████▒██", "███████N for new search B for back████▒██",
    "███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██", "█████████████Main███████Applications█████",
};
constexpr const char* kCardColours[] = {
    "77777777777777777777777777777777777777777", "7722222222eeeee22222222222222222222222777",
    "77888888888888888888888888888888888888877", "778eeeee.eeee8888888888888888888888888877",
    "778eeee.ee8888888888888888888888888888877", "778eeeee.eeeeee.eeeee.eeee888888888888877",
    "778eeeeeee.eeeeeeeeeeeeeeeeeeee8888888877", "778eeeeee.e.eeee.eeeeeeeeeee.e.eeeee88877",
    "77888888888888888888888888888888888888877", "7788888e.eee.eee.eeeeee.e.eee.eeee8888877",
    "77788888888888888888888888888888888888877", "7777777777777f7777777777f7777777777777777",
};

// The parameters take arrays of exactly 12 rows, so a table with a row too many or too few does
// not compile. EXPECT lets the loop go on after a mismatch, so one run names every wrong row.
void expect_window(const PtySession& s, const char* const (&glyphs)[12],
                   const char* const (&colours)[12]) {
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(s.text_at(kTop + i, kLeft, kWidth), glyphs[i]) << "row " << kTop + i;
        EXPECT_EQ(colour_digits(s, kTop + i, kLeft, kWidth), colours[i]) << "row " << kTop + i;
    }
}

// The leader types "d", looks up "Vald", and goes back from the record card with "b".
TEST(DataBase, ToARecordCardAndBackToTheDesktop) {
    Brix brix;
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    ASSERT_TRUE(log_in_as_leader(s));
    s.send("d");
    // The echo moves the cursor from column 78 to 79, where Enter is then typed.
    ASSERT_TRUE(s.wait_for_text(2, 78, "d"));
    ASSERT_TRUE(type_line_at(s, 2, 79, "\r"));

    // The search window over the desktop, the cursor in its field.
    ASSERT_TRUE(s.wait_for_text(9, 23, "Data Base:"));
    // The "?" stands in column 22 and a blank follows it, so typing starts in column 24.
    ASSERT_TRUE(s.wait_until([&] { return s.cursor_row() == 13 && s.cursor_col() == 24; }));
    ASSERT_TRUE(s.wait_until_idle());
    expect_window(s, kSearchGlyphs, kSearchColours);

    ASSERT_TRUE(type_line_at(s, 13, 24, "Vald\r"));
    ASSERT_TRUE(s.wait_for_text(9, 23, "Vald:"));
    // With the card up the cursor is back at the command prompt in row 2, where "b" is typed
    // below.
    ASSERT_TRUE(s.wait_until([&] { return s.cursor_row() == 2 && s.cursor_col() == 78; }));
    ASSERT_TRUE(s.wait_until_idle());
    expect_window(s, kCardGlyphs, kCardColours);
    EXPECT_EQ(colour_digits(s, 2, 68, 10), "eeeeeeeee.");  // the card's yellow prompt

    // "b": a fresh desktop, drawn whole; "x" typed at its prompt to match the picture.
    ASSERT_TRUE(type_line_at(s, 2, 78, "b\r"));
    // These five cells held the card's title, "Vald:", so solid blocks there show that the card is
    // covered.
    ASSERT_TRUE(s.wait_until(
        [&] { return s.text_at(9, 23, 5) == "█████" && s.program_waits_for_input(); }));
    s.send("x");
    ASSERT_TRUE(s.wait_for_text(2, 78, "x"));
    ASSERT_TRUE(s.wait_until_idle());
    const testing::DesktopPicture desktop = testing::member_desktop_with("x");
    for (int row = 1; row <= 30; ++row) {
        // This row carries the time at which the desktop was drawn, which no fixed picture can
        // match.
        if (row == testing::kArrivalStampRow) continue;
        // Screen rows count from 1 and the picture's from 0: row 30 is compared with glyphs[29].
        EXPECT_EQ(s.text_at(row, 1, 80), desktop.glyphs[row - 1]) << "row " << row;
        EXPECT_EQ(colour_digits(s, row, 1, 80), desktop.colours[row - 1]) << "row " << row;
    }
}

}  // namespace
}  // namespace brix::e2e
