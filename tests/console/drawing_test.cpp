/*
 * Draws step tables, window boxes and the command prompt on a Console over a scripted front end,
 * then reads the grid back as text, one row of glyphs or colour digits per line. The drawing tests
 * set Mode::Vga12 before they draw, and queue typed keys or presses before the call that reads
 * them. The front end also records tones, so a test can tell what was on the grid when one
 * started. The last two tests need no console: they check the length limits of the table types and
 * the matching of one-letter commands.
 */
#include "console/drawing.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix {
namespace {

using testing::colours;
using testing::glyphs;
using testing::text_at;

TEST(Drawing, WindowBoxWithAFieldRowAndItsShadow) {
    testing::ScriptedFrontend frontend;
    Console console(frontend);
    console.set_mode(Mode::Vga12);
    // Steps run in table order, so the texts overwrite the box. The "ok" step names no colour of
    // its own and takes 14 from the "Hi" step before it; swapping the two would change its colour.
    constexpr Step kTable[] = {
        step::box(
            {.top = 2,
             .left = 3,
             .width = 8,
             .body_rows = 3,
             .title = 2,
             .body = 8,
             .shadow = 4,
             .fields =
                 FieldRows{
                     .first = 4, .count = 1, .left_blocks = 2, .blanks = 4, .right_blocks = 2}}),
        step::line(2, 5, 14, "Hi"),
        step::text(3, 4, kCurrentColour, "ok"),
    };
    draw(console, kTable);

    // The region is top, left, bottom, right, both ends included: rows 2 to 6 by columns 3 to 11,
    // five rows of nine cells. Width 8 from column 3 fills columns 3 to 10, so the side shade
    // stands in column 11 and the shadow row, shifted one to the right, runs from 4 to 11.
    EXPECT_EQ(glyphs(console.display().grid(), {2, 3, 6, 11}), R"(██Hi████ 
█ok█████▒
██    ██▒
████████▒
 ▒▒▒▒▒▒▒▒
)");
    // The side shade has the body's colour 8; only the row below the box has the shadow's colour
    // 4. A '.' stands for a blank, as in the four blanks of the field row.
    EXPECT_EQ(colours(console.display().grid(), {2, 3, 6, 11}), R"(22ee2222.
8ee888888
88....888
888888888
.44444444
)");
    EXPECT_EQ(console.colour(), 14);  // a step's colour stays current
    EXPECT_EQ(console.display().cursor(), (Position{3, 6}));
}

// The unshaded row keeps what stood in its shade column; the other rows and the shadow
// row are drawn as usual.
TEST(Drawing, WindowBoxWithABodyRowWithoutItsShade) {
    testing::ScriptedFrontend frontend;
    Console console(frontend);
    console.set_mode(Mode::Vga12);
    // Column 8 is left 3 plus width 5, the shade column, and row 3 is the unshaded one. The "x" in
    // colour 4 must be there before the box is drawn, to show that the box leaves that cell alone.
    console.locate(3, 8);
    console.set_colour(4);
    console.print_line("x");
    draw_window_box(console, {.top = 2,
                              .left = 3,
                              .width = 5,
                              .body_rows = 3,
                              .title = 2,
                              .body = 8,
                              .shadow = 8,
                              .unshaded_row = 3});

    EXPECT_EQ(glyphs(console.display().grid(), {2, 3, 6, 8}), R"(█████ 
█████x
█████▒
█████▒
 ▒▒▒▒▒
)");
    EXPECT_EQ(colours(console.display().grid(), {2, 3, 6, 8}), R"(22222.
888884
888888
888888
.88888
)");
}

TEST(Drawing, CommandPromptReadsAtItsCells) {
    testing::ScriptedFrontend frontend;
    Console console(frontend);
    console.set_mode(Mode::Vga12);
    // The line is echoed as typed but returned without its outer spaces: input starts at column
    // 78, so two spaces put the "f" at column 80.
    frontend.type("  f  \n");
    EXPECT_EQ(command_prompt(console, 15, PromptTone::BeforeRead), "f");
    EXPECT_EQ(glyphs(console.display().grid(), {2, 68, 2, 80}), "Command:?   f\n");
    EXPECT_EQ(frontend.tone_hertz(), std::vector<int>{300});
}

// Whether "Command:" was on the grid as each tone started tells where the tones sound.
TEST(Drawing, CommandPromptSoundsItsTonesWhereAsked) {
    class LabelAtTones : public testing::ScriptedFrontend {
    public:
        // Set after construction, because the Console needs the front end first. It must point to
        // the console before the first tone, since sound() reads the grid through it.
        const Console* console = nullptr;
        std::vector<bool> label_shown;

    protected:
        void sound(int hertz, Micros duration) override {
            label_shown.push_back(text_at(console->display().grid(), 2, 68, 8) == "Command:");
            ScriptedFrontend::sound(hertz, duration);
        }
    };
    struct Case {
        PromptTone tone;
        std::vector<bool> label_shown;
    };
    const Case cases[] = {{PromptTone::None, {}},
                          {PromptTone::BeforeLabel, {false}},
                          {PromptTone::BeforeRead, {true}},
                          {PromptTone::BeforeLabelAndRead, {false, true}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tone));
        LabelAtTones frontend;
        Console console(frontend);
        frontend.console = &console;
        console.set_mode(Mode::Vga12);
        frontend.type("b\n");
        EXPECT_EQ(command_prompt(console, 14, c.tone), "b");
        EXPECT_EQ(frontend.label_shown, c.label_shown);
    }
}

// A label and a text that names keys, drawn from a table in a frame of its own that is gone
// by the time of the press, its stack written over.
[[gnu::noinline]] void draw_from_a_frame_of_its_own(Console& console) {
    // Each entry is an offset into the text, a length and the keys to type. With the text at
    // column 10, "Up" covers columns 10 and 11, "Go" covers 13 and 14, and column 12 belongs to
    // neither.
    constexpr KeysNamed kNamed[] = {{0, 2, "q"}, {3, 2, "go"}};
    const Step picture[] = {
        step::hotkey(5, 10, colours::kWhite, "x"),
        step::naming(7, 10, colours::kYellow, "Up Go", kNamed),
    };
    draw(console, picture);
}

[[gnu::noinline]] void write_over_the_stack() {
    // Volatile writes may not be optimised away, so the bytes really land on the stack, where a
    // pointer kept into the old table would then read them.
    std::array<volatile char, 4096> over{};
    for (volatile char& c : over) c = 'z';
}

TEST(Drawing, APressTypesTheKeysOfATableThatIsGone) {
    const struct {
        Position pressed;
        std::string typed;
    } cases[] = {
        {{5, 10}, "x"},
        {{7, 11}, "q"},
        {{7, 13}, "go"},
        {{7, 12}, ""},  // between the parts: nothing
    };
    for (const auto& c : cases) {
        testing::ScriptedFrontend frontend;
        Console console(frontend);
        console.set_mode(Mode::Vga12);
        draw_from_a_frame_of_its_own(console);
        write_over_the_stack();
        frontend.press(c.pressed);
        frontend.type("done\n");
        // A press on a named part gives a whole command by itself, ahead of the queued line. A
        // press between the parts adds nothing, so the read goes on to "done".
        const std::string expected = c.typed.empty() ? "done" : c.typed;
        EXPECT_EQ(console.read_command(), expected) << c.pressed.row << "," << c.pressed.col;
    }
}

TEST(Drawing, ATableTextLongerThanItsPlaceIsRefused) {
    // 64 characters is the most a TableText holds: this string fits exactly, and one more throws
    // instead of being cut.
    const std::string longest(64, '\xdb');
    EXPECT_EQ(TableText(longest), longest);
    EXPECT_EQ(TableText(""), "");
    EXPECT_THROW(TableText(longest + "x"), std::length_error);
    EXPECT_THROW(PressedKeys("abcde"), std::length_error);
    const KeysNamed three[] = {{0, 1, "a"}, {1, 1, "b"}, {2, 1, "c"}};
    EXPECT_THROW(NamedParts{three}, std::length_error);
}

TEST(Commands, ExactLetterInEitherCase) {
    EXPECT_TRUE(is_command("f", 'f'));
    EXPECT_TRUE(is_command("F", 'f'));
    // The whole line must be the one letter: a repeated letter, a longer word or a leading space
    // is enough to refuse it.
    for (const char* line : {"", "ff", "fi", "File", " f", "g"})
        EXPECT_FALSE(is_command(line, 'f')) << line;
}

}  // namespace
}  // namespace brix
