#include "console/console.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/line_editor.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix {
namespace {

using testing::glyphs;
using testing::row_text;
using testing::ScriptedFrontend;

constexpr Micros kTwoTicks = ticks_to_micros(2);

class ConsoleTest : public ::testing::Test {
protected:
    ScriptedFrontend frontend;
    Console console{frontend};
    const Grid& grid() const { return console.display().grid(); }
};

TEST_F(ConsoleTest, ALineOfTwoItemsIsReadAgainBelowRedoFromStart) {
    console.set_mode(Mode::Vga12);
    frontend.type("a,b\ng\n");
    console.locate(2, 76);
    EXPECT_EQ(console.read_line(""), "g");

    EXPECT_EQ(glyphs(grid(), {2, 76, 2, 80}), "? a,b\n");
    EXPECT_EQ(row_text(grid(), 3), "");
    EXPECT_EQ(row_text(grid(), 4), "Redo from start");
    EXPECT_EQ(row_text(grid(), 5), "? g");
    EXPECT_EQ(console.display().cursor(), (Position{6, 1}));
}

TEST_F(ConsoleTest, ThePromptTextComesBeforeTheQuestionMark) {
    frontend.type("x\n");
    console.locate(6, 7);
    console.read_line("Find what");
    EXPECT_EQ(row_text(grid(), 6), "      Find what? x");
}

TEST_F(ConsoleTest, EditingRedrawsTheEcho) {
    console.set_colour(14);
    frontend.type("abcdef");
    frontend.type(keys::kBackspace);
    frontend.type(keys::kBackspace);
    frontend.type(keys::kHome);
    frontend.type("X\n");
    console.locate(3, 1);
    EXPECT_EQ(console.read_line(""), "Xbcd");
    EXPECT_EQ(row_text(grid(), 3), "? Xbcd");
    EXPECT_EQ(grid().at(3, 3).colour, 14);

    frontend.type("abc");
    frontend.type(keys::kEscape);
    frontend.type("z\n");
    console.locate(5, 1);
    EXPECT_EQ(console.read_line(""), "z");
    EXPECT_EQ(row_text(grid(), 5), "? z");
}

TEST_F(ConsoleTest, TheCursorStandsAtTheInsertionPointWhileReading) {
    frontend.type("abc");
    frontend.type(keys::kLeft);
    console.locate(4, 10);
    EXPECT_THROW(console.read_line(""), testing::ScriptExhausted);
    EXPECT_EQ(frontend.cursor(), (Position{4, 14}));  // on the "c"
}

TEST_F(ConsoleTest, TheFrontEndIsToldWhereTheLineReadStartsAndItsColourUntilItEnds) {
    console.set_mode(Mode::Vga12);
    console.set_colour(colours::kBlack);
    console.locate(9, 38);
    frontend.type("vor");
    EXPECT_THROW(console.read_line(""), testing::ScriptExhausted);
    EXPECT_EQ(frontend.line(), (LineRead{{9, 40}, colours::kBlack}));

    // A line that wraps past the scrolling area moves its start up with the rows.
    console.set_colour(colours::kYellow);
    console.locate(29, 70);
    frontend.type(std::string(20, 'w'));
    EXPECT_THROW(console.read_line(""), testing::ScriptExhausted);
    EXPECT_EQ(frontend.line(), (LineRead{{28, 72}, colours::kYellow}));

    frontend.type("\n");
    console.read_line("");
    console.print_text("x");
    console.poll_key();
    EXPECT_EQ(frontend.line(), std::nullopt);
}

TEST_F(ConsoleTest, TypedTextWrapsAndScrollsLikeAnyWrite) {
    console.set_mode(Mode::Vga12);
    frontend.type(std::string(100, 'w') + "\n");
    console.locate(29, 1);
    EXPECT_EQ(console.read_line(""), std::string(100, 'w'));
    // One scroll for the wrap, one for the line end after Enter.
    EXPECT_EQ(row_text(grid(), 27), "? " + std::string(78, 'w'));
    EXPECT_EQ(row_text(grid(), 28), std::string(22, 'w'));
    EXPECT_EQ(row_text(grid(), 29), "");
}

TEST_F(ConsoleTest, EchoInColourZeroBlanksEveryCellItWrites) {
    console.set_mode(Mode::Vga12);
    console.set_colour(3);
    console.locate(9, 38);
    console.print_text(std::string(20, static_cast<char>(kFullBlock)));
    console.set_colour(0);
    console.locate(9, 38);
    frontend.type("vortex\n");
    EXPECT_EQ(console.read_line(""), "vortex");
    for (int col = 38; col <= 45; ++col) EXPECT_EQ(grid().at(9, col).glyph, kBlank) << col;
    EXPECT_EQ(grid().at(9, 46).glyph, kFullBlock);
}

TEST_F(ConsoleTest, KeysPastTheLimitBeepOnceWhileTheBeepSounds) {
    // A paste arrives at once: one refusal beep, not one for each key past the limit.
    frontend.type(std::string(5000, 'p') + "\n");
    EXPECT_EQ(console.read_line("").size(), 255u);
    ASSERT_EQ(frontend.tones().size(), 1u);
    EXPECT_EQ(frontend.now(), Micros{0});
}

TEST_F(ConsoleTest, AKeyWithoutACharacterIsRefusedWithTheBeepUnlessAToneSounds) {
    frontend.type("a");
    frontend.type_refused();
    frontend.type("\n");
    EXPECT_EQ(console.read_line(""), "a");
    ASSERT_EQ(frontend.tones().size(), 1u);
    EXPECT_EQ(frontend.tones()[0].hertz, 800);

    console.tone(300, 2);
    frontend.type_refused();
    frontend.type("\n");
    console.read_line("");
    EXPECT_EQ(frontend.tone_hertz(), (std::vector<int>{800, 300}));
}

TEST_F(ConsoleTest, CtrlCBreaksAndEndsTheSystem) {
    frontend.type("ab");
    frontend.type(keys::kCtrlC);
    console.locate(2, 1);
    EXPECT_THROW(console.read_line(""), SystemEnded);
    EXPECT_TRUE(frontend.ended());
    EXPECT_EQ(row_text(grid(), 3), "*Break*");
}

TEST_F(ConsoleTest, TheEndOfInputEndsTheSystem) {
    frontend.close_input();
    EXPECT_THROW(console.read_line(""), SystemEnded);
    EXPECT_TRUE(frontend.ended());
}

TEST_F(ConsoleTest, ASecondToneWaitsForTheFirst) {
    console.tone(300, 2);
    console.tone(350, 2);
    const std::vector<testing::ToneRecord> expected = {
        {300, kTwoTicks, Micros{0}},
        {350, kTwoTicks, kTwoTicks},
    };
    EXPECT_EQ(frontend.tones(), expected);
    EXPECT_NEAR(static_cast<double>(kTwoTicks.count()), 2.0 / 18.2 * 1e6, 1.0);
}

TEST_F(ConsoleTest, KeysPressedWhileAToneWaitsStayQueued) {
    console.tone(300, 2);
    frontend.press_during_wait("k", Micros{1000});
    console.tone(300, 2);
    EXPECT_EQ(console.poll_key(), "k");
}

TEST_F(ConsoleTest, SleepOrKeyIgnoresKeysAlreadyWaitingAndLeavesItsOwnKey) {
    frontend.type("a");
    frontend.press_during_wait("b", std::chrono::milliseconds(500));
    console.sleep_or_key(2);
    EXPECT_EQ(frontend.now(), std::chrono::milliseconds(500));
    EXPECT_EQ(console.keys_waiting(), 2u);
    frontend.type("\n");
    EXPECT_EQ(console.read_line(""), "ab");
}

// A flood typed ahead waits with the front end beyond the queue's bound, and is read from
// there in order: nothing of it is lost, and the line keeps what it can hold.
TEST_F(ConsoleTest, KeysBeyondTheQueuesBoundWaitWithTheFrontEnd) {
    const std::size_t flood = 3 * Console::kKeyQueueLimit;
    frontend.type(std::string(flood, 'a') + "\nb\n");
    EXPECT_EQ(console.poll_key(), "a");
    EXPECT_EQ(console.keys_waiting(), Console::kKeyQueueLimit - 1);
    const std::size_t left = flood + 3 - Console::kKeyQueueLimit;  // and "\nb\n"
    EXPECT_EQ(frontend.keys_left(), left);
    // A second tone still waits for the first, taking keys only while the queue has room;
    // a wait for a key ends at once, since one is there.
    console.tone(300, 2);
    console.tone(300, 2);
    EXPECT_EQ(frontend.now(), kTwoTicks);
    console.sleep_or_key(0);
    EXPECT_EQ(frontend.now(), kTwoTicks);
    EXPECT_EQ(console.keys_waiting(), Console::kKeyQueueLimit);
    EXPECT_EQ(frontend.keys_left(), left - 1);
    EXPECT_EQ(console.read_line(""), std::string(LineEditor::kMaxLength, 'a'));
    EXPECT_EQ(console.read_line(""), "b");
    EXPECT_EQ(frontend.keys_left(), 0u);
}

// A user who answers the first picture the moment it reaches them.
class AnsweringFrontend : public ScriptedFrontend {
protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        if (!m_answered) type("k");
        m_answered = true;
    }

private:
    bool m_answered = false;
};

TEST(ConsoleWaits, AKeyTypedAtTheSightOfTheWaitsPictureEndsTheWait) {
    AnsweringFrontend frontend;
    Console console(frontend);
    console.print_text("Press a key");
    console.sleep_or_key(5);
    EXPECT_EQ(frontend.now(), Micros{0});
    EXPECT_EQ(console.poll_key(), "k");
}

TEST_F(ConsoleTest, SleepOrKeyEndsAfterItsSeconds) {
    console.sleep_or_key(2);
    EXPECT_EQ(frontend.now(), std::chrono::seconds(2));
    EXPECT_EQ(console.keys_waiting(), 0u);
}

TEST_F(ConsoleTest, SleepWithoutLimitWaitsForAKey) {
    frontend.press_during_wait("q", std::chrono::minutes(3));
    console.sleep_or_key(0);
    EXPECT_EQ(frontend.now(), std::chrono::minutes(3));
    EXPECT_EQ(console.poll_key(), "q");
}

TEST_F(ConsoleTest, PollKeyGivesNothingACharacterOrAScanCode) {
    EXPECT_EQ(console.poll_key(), "");
    frontend.type(keys::kCtrlA);
    frontend.type(keys::kLeft);
    EXPECT_EQ(console.poll_key(), std::string(1, '\x01'));
    EXPECT_EQ(console.poll_key(), std::string("\0\x4B", 2));
    EXPECT_EQ(console.poll_key(), "");
}

// The waits the console asks of the front end, each as how long it may last.
class WaitRecordingFrontend : public ScriptedFrontend {
public:
    using ScriptedFrontend::ScriptedFrontend;
    std::vector<Micros> waits;

protected:
    Input read_key(Micros deadline) override {
        if (deadline > now()) waits.push_back(deadline - now());
        return ScriptedFrontend::read_key(deadline);
    }
};

// A screen that polls shows what keys and the wall clock's seconds make of it: once a pass
// leaves the picture as it was, the poll sleeps in one wait until the second turns.
TEST(ConsolePoll, AnUnchangedPictureSleepsUntilTheSecondTurnsOrAKeyComes) {
    using std::chrono::milliseconds;
    WaitRecordingFrontend frontend({2024, 3, 5, 9, 5, 30, 250'000});
    Console console(frontend);
    console.poll_key();  // the first picture is new
    EXPECT_EQ(frontend.now(), Micros{0});
    console.poll_key();
    EXPECT_EQ(frontend.now(), milliseconds(750));  // 9:05:31 has just begun
    console.poll_key();
    EXPECT_EQ(frontend.now(), milliseconds(1750));
    EXPECT_EQ(frontend.waits, (std::vector<Micros>{milliseconds(750), milliseconds(1000)}));

    console.print_text("x");  // a pass that changed the picture polls again at once
    console.poll_key();
    EXPECT_EQ(frontend.now(), milliseconds(1750));

    frontend.press_during_wait("k", milliseconds(300));
    EXPECT_EQ(console.poll_key(), "k");
    EXPECT_EQ(frontend.now(), milliseconds(2050));
    console.poll_key();  // the key changed nothing shown
    EXPECT_EQ(frontend.now(), milliseconds(2750));
    EXPECT_EQ(frontend.waits.size(), 4U);
}

// The same picture drawn again, in every way a screen can draw it, is no change.
TEST(ConsolePoll, TheSamePictureDrawnAgainIsNoChange) {
    const auto time_label = [](Console& c) {
        c.locate(30, 5);  // on the bottom row, which never scrolls
        c.print_text("Time");
    };
    const std::function<void(Console&)> redraws[] = {
        time_label,
        [&](Console& c) {
            c.clear();
            time_label(c);
        },
        [&](Console& c) {
            c.set_mode(Mode::Vga12);
            time_label(c);
        },
        [&](Console& c) {
            c.locate(29, 1);  // a line end there scrolls the blank rows above
            c.print_line("");
            time_label(c);
        },
    };
    for (std::size_t i = 0; i < std::size(redraws); ++i) {
        SCOPED_TRACE(i);
        ScriptedFrontend frontend;
        Console console(frontend);
        console.set_mode(Mode::Vga12);
        redraws[i](console);
        console.poll_key();
        redraws[i](console);
        console.poll_key();
        EXPECT_EQ(frontend.now(), std::chrono::seconds(1));
    }
}

// A picture that changes on every pass polls at once at first, then waits 10 ms a poll
// so that the loop cannot burn a core; a key found starts the count again.
TEST(ConsolePoll, APictureThatChangesOnEveryPassStillWaitsBriefly) {
    using std::chrono::milliseconds;
    ScriptedFrontend frontend;
    Console console(frontend);
    const auto pass = [&] {
        console.print_text("x");
        return console.poll_key();
    };
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_EQ(frontend.now(), Micros{0});
    pass();
    EXPECT_EQ(frontend.now(), milliseconds(10));
    pass();
    EXPECT_EQ(frontend.now(), milliseconds(20));

    frontend.type("a");
    EXPECT_EQ(pass(), "a");
    for (int i = 0; i < 3; ++i) pass();
    EXPECT_EQ(frontend.now(), milliseconds(20));
    frontend.press_during_wait("k", milliseconds(1));
    EXPECT_EQ(pass(), "k");
    EXPECT_EQ(frontend.now(), milliseconds(21));
}

// A polling screen presents before every poll; the front end sees only what changed.
TEST(ConsolePresent, AnUnchangedPictureIsGivenOnce) {
    class CountingFrontend : public ScriptedFrontend {
    public:
        int presents = 0;

    protected:
        void show(const Grid& grid, const GridChanges& changes,
                  std::optional<Position> cursor) override {
            ++presents;
            ScriptedFrontend::show(grid, changes, cursor);
        }
    } frontend;
    Console console(frontend);
    for (int i = 0; i < 10; ++i) console.poll_key();
    EXPECT_EQ(frontend.presents, 1);
    console.print_text("x");
    for (int i = 0; i < 10; ++i) console.poll_key();
    EXPECT_EQ(frontend.presents, 2);
    console.locate(5, 5);  // the cursor shows only while a line is read
    console.poll_key();
    EXPECT_EQ(frontend.presents, 2);
    frontend.press_during_wait("\n");
    console.read_line("");  // "? ", and the cursor waiting after it
    EXPECT_EQ(frontend.presents, 3);
    EXPECT_EQ(frontend.cursor(), (Position{5, 7}));
}

// The front end is told which rows differ from the picture it was given last, and is not
// given a picture that differs in none, however it was drawn.
TEST(ConsolePresent, TheFrontEndIsToldWhichRowsChanged) {
    class RecordingFrontend : public ScriptedFrontend {
    public:
        std::vector<std::string> told;

    protected:
        void show(const Grid& grid, const GridChanges& changes,
                  std::optional<Position> cursor) override {
            std::string rows = changes.whole() ? "every" : "";
            for (int row = 1; !changes.whole() && row <= grid.rows(); ++row) {
                if (changes.row(row)) rows += (rows.empty() ? "" : " ") + std::to_string(row);
            }
            told.push_back(rows);
            ScriptedFrontend::show(grid, changes, cursor);
        }
    } frontend;
    Console console(frontend);
    const auto put = [&console](int row, int col, const char* text) {
        console.locate(row, col);
        console.print_text(text);
    };
    struct Step {
        const char* what;
        std::function<void()> draw;
        const char* told;  // nullptr: no picture given
    };
    const Step steps[] = {
        {"the first picture", [&] { put(3, 1, "a"); }, "every"},
        {"two rows written", [&] { put(5, 2, "b"), put(9, 1, "c"); }, "5 9"},
        {"the same picture drawn again from a cleared screen",
         [&] {
             console.clear();
             put(3, 1, "a"), put(5, 2, "b"), put(9, 1, "c");
         },
         nullptr},
        {"a cell written as it was and one on the bottom row",
         [&] { put(3, 1, "a"), put(25, 80, "z"); }, "25"},
        {"a cell in another colour", [&] { console.set_colour(4), put(3, 1, "a"); }, "3"},
        {"a new mode", [&] { console.set_mode(Mode::Vga13); }, "every"},
    };
    std::vector<std::string> expected;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.draw();
        console.poll_key();
        if (step.told) expected.emplace_back(step.told);
        EXPECT_EQ(frontend.told, expected);
    }
}

TEST(ConsoleClock, TimeAndDateTexts) {
    struct Case {
        LocalTime now;
        const char* time;
        const char* date;
    };
    // Every field as long as its place, zeros in front; a year past 9999 keeps its last four.
    for (const Case& c : {Case{{2024, 3, 5, 9, 7, 3}, "09:07:03", "03-05-2024"},
                          Case{{987, 12, 31, 23, 59, 40}, "23:59:40", "12-31-0987"},
                          Case{{12025, 10, 20, 0, 0, 0}, "00:00:00", "10-20-2025"}}) {
        ScriptedFrontend frontend(c.now);
        Console console(frontend);
        EXPECT_EQ(console.time_text(), c.time);
        EXPECT_EQ(console.date_text(), c.date);
    }
}

}  // namespace
}  // namespace brix
