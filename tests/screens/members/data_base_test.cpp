#include "screens/members/data_base.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

std::string repeated(std::string_view text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// Row 13 of the search window from column 15 to the shade: "Name:", then the field's
// cells from column 21 to 43 showing `field`, then the blocks to its right.
std::string name_row(std::string_view field) {
    return "\u2588Name:" + std::string(field) + std::string(23 - field.size(), ' ') +
           repeated("\u2588", 7) + "\u2592";
}

// The typed name runs on over the blocks to the right of the field.
TEST(DataBase, SearchViewOverTheDesktop) {
    MembersRun run;
    run.keys().type("d\nabcdefghijklmnopqrstuvwxyz");  // at the field, not yet entered
    run.run();

    EXPECT_EQ(glyphs(run.grid(), kAround), R"(█████████████████████████████████████████
██████████Data Base:█████████████████████
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███Name: ? abcdefghijklmnopqrstuvwxyz█▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)");
    EXPECT_EQ(colours(run.grid(), kAround), R"(77777777777777777777777777777777777777777
7722222222eeee.eeeee222222222222222222777
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
778eeeee.e.eeeeeeeeeeeeeeeeeeeeeeeeee8877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)");
    // The desktop's prompt is left as it was: the name is read in the window.
    EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? d\n");
    EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "222222222.2\n");
    EXPECT_EQ(run.keys().cursor(), (Position{13, 50}));  // after the 26th letter
    EXPECT_EQ(run.keys().tone_hertz(), std::vector<int>{300});
}

// Both cards are drawn over exactly the search window's cells, the field full again,
// and ask for a yellow command at row 2 without a tone of their own.
TEST(DataBase, RecordCardsOverTheSearchView) {
    struct Case {
        std::string_view name;
        std::string_view glyphs;
        std::string_view colours;
    };
    const Case cases[] = {
        {"Vald", R"(█████████████████████████████████████████
██████████Vald:██████████████████████████
██████████████████████████████████████▒██
███Name: Vald█████████████████████████▒██
███Age: 13████████████████████████████▒██
███Rank: Leader (heh, heh)████████████▒██
███E-MAIL: vald@kalvorn.example███████▒██
███Quote: I hate proggraming a mouse██▒██
██████████████████████████████████████▒██
███████N for new search B for back████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)",
         R"(77777777777777777777777777777777777777777
7722222222eeeee22222222222222222222222777
77888888888888888888888888888888888888877
778eeeee.eeee8888888888888888888888888877
778eeee.ee8888888888888888888888888888877
778eeeee.eeeeee.eeeee.eeee888888888888877
778eeeeeee.eeeeeeeeeeeeeeeeeeee8888888877
778eeeeee.e.eeee.eeeeeeeeeee.e.eeeee88877
77888888888888888888888888888888888888877
7788888e.eee.eee.eeeeee.e.eee.eeee8888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)"},
        {"new", R"(█████████████████████████████████████████
██████████Guest:█████████████████████████
██████████████████████████████████████▒██
███Name: New Member here██████████████▒██
███Age: NA████████████████████████████▒██
███Rank: NA███████████████████████████▒██
███E-MAIL: NA█████████████████████████▒██
███Quote: NA██████████████████████████▒██
██████████████████████████████████████▒██
███████N for new search B for back████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)",
         R"(77777777777777777777777777777777777777777
7722222222eeeeee2222222222222222222222777
77888888888888888888888888888888888888877
778eeeee.eee.eeeeee.eeee88888888888888877
778eeee.ee8888888888888888888888888888877
778eeeee.ee888888888888888888888888888877
778eeeeeee.ee8888888888888888888888888877
778eeeeee.ee88888888888888888888888888877
77888888888888888888888888888888888888877
7788888e.eee.eee.eeeeee.e.eee.eeee8888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MembersRun run;
        run.keys().type("d\n" + std::string(c.name) + "\nz");
        run.run();
        EXPECT_EQ(glyphs(run.grid(), kAround), c.glyphs);
        EXPECT_EQ(colours(run.grid(), kAround), c.colours);
        EXPECT_EQ(glyphs(run.grid(), {2, 68, 2, 78}), "Command:? z\n");
        EXPECT_EQ(colours(run.grid(), {2, 68, 2, 78}), "eeeeeeeee.e\n");
        // The search's tone and the card's, which sounded while the search view, the name
        // in its field, was still all there was to see.
        ASSERT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300}));
        const std::optional<Grid> before_card = run.keys().before_tone(1);
        ASSERT_TRUE(before_card);
        EXPECT_EQ(text_at(*before_card, 9, 23, 10), "Data Base:");
        EXPECT_EQ(text_at(*before_card, 13, 15, 37), name_row(" ? " + std::string(c.name)));
    }
}

TEST(DataBase, WrongCompanyBoxLeavesRowsThirteenToEighteen) {
    MembersRun run;
    run.keys().type("d\nPirrel\n");
    run.run();

    const std::optional<Grid> box = run.keys().after_tone(1);
    ASSERT_TRUE(box);
    EXPECT_EQ(glyphs(*box, kAround), R"(█████████████████████████████████████████
██████████Pirrel:████████████████████████
██████████████████████████████████████▒██
███████Wrong Company!█████████████████▒██
██████████████████████████████████████▒██
███Name: ? Pirrel              ███████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
██████████████████████████████████████▒██
███▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒██
█████████████Main███████Applications█████
)");
    EXPECT_EQ(colours(*box, kAround), R"(77777777777777777777777777777777777777777
7722222222eeeeeee222222222222222222222777
77888888888888888888888888888888888888877
7788888eeeee.eeeeeeee88888888888888888877
77888888888888888888888888888888888888877
778eeeee.e.eeeeee..............8888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77888888888888888888888888888888888888877
77788888888888888888888888888888888888877
7777777777777f7777777777f7777777777777777
)");
    // Its tone sounded over the search view, before the box was drawn.
    const std::optional<Grid> before = run.keys().before_tone(1);
    ASSERT_TRUE(before);
    EXPECT_EQ(text_at(*before, 9, 23, 10), "Data Base:");
}

// Each name as typed: exact equality with one of its two forms. A line's blanks around it
// are gone before the screen sees it.
TEST(DataBase, LookUp) {
    enum class Outcome { Leader, NewMember, WrongCompany, NoMatch };
    struct Case {
        std::string_view typed;
        Outcome outcome;
    };
    const Case cases[] = {
        {"Vald", Outcome::Leader},
        {"vald", Outcome::Leader},
        {"  Vald  ", Outcome::Leader},
        {"New", Outcome::NewMember},
        {"new", Outcome::NewMember},
        {"Pirrel", Outcome::WrongCompany},
        {"pirrel", Outcome::WrongCompany},
        {"VALD", Outcome::NoMatch},
        {"NEW", Outcome::NoMatch},
        {"PIRREL", Outcome::NoMatch},
        {"vAld", Outcome::NoMatch},
        {"Val", Outcome::NoMatch},
        {"Valdd", Outcome::NoMatch},
        {"Ne", Outcome::NoMatch},
        {"News", Outcome::NoMatch},
        {"Pirel", Outcome::NoMatch},
        {"Pirrell", Outcome::NoMatch},
        {"Vald Pirrel", Outcome::NoMatch},
        {"", Outcome::NoMatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.typed) + "]");
        MembersRun run;
        run.keys().type("d\n" + std::string(c.typed) + "\n");
        run.run();
        // The second tone is the answer's; its wait shows the answer.
        const std::optional<Grid> answer = run.keys().after_tone(1);
        ASSERT_TRUE(answer);
        const std::string title = text_at(*answer, 9, 23, 10);
        Outcome seen = Outcome::NoMatch;
        if (title.starts_with("Vald:")) seen = Outcome::Leader;
        if (title.starts_with("Guest:")) seen = Outcome::NewMember;
        if (title.starts_with("Pirrel:")) seen = Outcome::WrongCompany;
        EXPECT_EQ(seen, c.outcome) << title;
        if (c.outcome == Outcome::NoMatch) {
            EXPECT_EQ(title, "Data Base:");
            EXPECT_EQ(text_at(*answer, 15, 30, 17), "No matches found!");
            EXPECT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 40}));
        }
    }
}

// "No matches found!" stays until a key, however long; "Wrong Company!" two seconds at
// most. Then a fresh search window, with the key that ended the wait in its field.
TEST(DataBase, TheWaitsAfterNoMatchAndWrongCompany) {
    const Micros answer_tone = ticks_to_micros(2);  // the answer sounds once the search's ends
    struct Case {
        std::string_view name;
        std::optional<Micros> key_after;  // from the search's tone, the name typed ahead
        Micros next_search;               // when the next search's tone starts, from there
    };
    const Case cases[] = {
        {"nobody", 5h, 5h},
        {"nobody", 300ms, 300ms},
        {"Pirrel", std::nullopt, answer_tone + 2s},
        {"Pirrel", 500ms, 500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.next_search.count()));
        MembersRun run;
        run.keys().type("d\n" + std::string(c.name) + "\n");
        if (c.key_after) run.keys().press_during_wait("x", *c.key_after);
        run.run();

        const std::vector<testing::ToneRecord>& tones = run.keys().tones();
        ASSERT_EQ(tones.size(), 3u);  // the search, the answer, the next search
        EXPECT_EQ(tones[1].started - tones[0].started, answer_tone);
        EXPECT_EQ(tones[2].started - tones[0].started, c.next_search);
        EXPECT_EQ(text_at(run.grid(), 9, 23, 10), "Data Base:");
        EXPECT_EQ(text_at(run.grid(), 13, 15, 37), name_row(c.key_after ? " ? x" : " ? "));
        EXPECT_EQ(text_at(run.grid(), 15, 30, 17), repeated("\u2588", 17));  // the message gone
    }
}

// At a card: "n" a new search, "b" the desktop in the screen's place, and any other
// line ends the screen, as an invalid letter closes every program.
TEST(DataBase, RecordCardCommands) {
    enum class Then { NewSearch, Desktop, Ends };
    struct Case {
        std::string_view line;
        Then then;
    };
    const Case cases[] = {
        {"n", Then::NewSearch}, {"N", Then::NewSearch}, {"b", Then::Desktop},
        {"B", Then::Desktop},   {"x", Then::Ends},      {"", Then::Ends},
        {"nb", Then::Ends},     {"back", Then::Ends},   {"d", Then::Ends},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("[" + std::string(c.line) + "]");
        MembersRun run;
        run.keys().type("d\nnew\n" + std::string(c.line) + "\n");
        const bool ended = run.run();
        EXPECT_EQ(ended, c.then == Then::Ends);
        EXPECT_EQ(MembersRun::desktops_opened(), c.then == Then::Desktop ? 2 : 1);
        EXPECT_EQ(run.nav().deepest(), 2);  // the top level and one screen at a time
        if (c.then == Then::NewSearch) {
            EXPECT_EQ(text_at(run.grid(), 9, 23, 10), "Data Base:");
            EXPECT_EQ(text_at(run.grid(), 13, 15, 37), name_row(" ? "));
            EXPECT_EQ(text_at(run.grid(), 17, 20, 27), repeated("\u2588", 27));  // the card gone
        }
    }
}

// The search view sounds its tone once drawn, just before the input: after "n" the tone
// waits for the card's to end, and the screen shows the fresh window meanwhile.
TEST(DataBase, TheSearchToneComesJustBeforeTheInput) {
    MembersRun run;
    run.keys().type("d\nVald\nn\n");
    run.run();
    ASSERT_EQ(run.keys().tone_hertz(), (std::vector<int>{300, 300, 300}));
    const std::optional<Grid> before = run.keys().before_tone(2);
    ASSERT_TRUE(before);
    EXPECT_EQ(text_at(*before, 9, 23, 10), "Data Base:");
    EXPECT_EQ(text_at(*before, 13, 15, 37), name_row(""));  // the label drawn, no "? " yet
    EXPECT_EQ(text_at(*before, 17, 20, 27), repeated("\u2588", 27));
    EXPECT_EQ(text_at(run.grid(), 13, 15, 37), name_row(" ? "));
}

}  // namespace
}  // namespace brix
