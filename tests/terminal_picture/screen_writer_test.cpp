#include "terminal_picture/screen_writer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace brix {
namespace {

// A small ANSI terminal with eight colours: every move it has, bce, and the wrap that
// waits for the next character (xenl).
Capabilities ansi_entry() {
    using enum Capability;
    const std::pair<Capability, const char*> strings[] = {
        {cup, "\x1b[%i%p1%d;%p2%dH"},
        {hpa, "\x1b[%i%p1%dG"},
        {vpa, "\x1b[%i%p1%dd"},
        {cuf1, "\x1b[C"},
        {cub1, "\b"},
        {cud1, "\n"},
        {cuu1, "\x1b[A"},
        {cuf, "\x1b[%p1%dC"},
        {cub, "\x1b[%p1%dD"},
        {cud, "\x1b[%p1%dB"},
        {cuu, "\x1b[%p1%dA"},
        {cr, "\r"},
        {home, "\x1b[H"},
        {clear, "\x1b[H\x1b[2J"},
        {el, "\x1b[K"},
        {ech, "\x1b[%p1%dX"},
        {setaf, "\x1b[3%p1%dm"},
        {setab, "\x1b[4%p1%dm"},
        {sgr0, "\x1b[m"},
        {bold, "\x1b[1m"},
        {civis, "\x1b[?25l"},
        {cnorm, "\x1b[?25h"},
        {rmam, "\x1b[?7l"},
        {smam, "\x1b[?7h"},
    };
    Capabilities c;
    for (const auto& [capability, value] : strings) c.set_string(capability, value);
    for (const Capability flag : {am, xenl, bce}) c.set_flag(flag);
    c.set_number(colors, 8);
    return c;
}

// The attributes reset and our black set in one sequence, then the screen cleared.
constexpr std::string_view kFirstClear = "\x1b[0;40m\x1b[H\x1b[2J";
constexpr std::string_view kHide = "\x1b[?25l";

struct Text {
    int row;
    int col;
    std::u32string text;
    Colour colour = 3;  // cyan: ANSI 6
};

TerminalPicture picture(int rows, int cols, const std::vector<Text>& texts) {
    TerminalPicture p(rows, cols);
    for (const Text& t : texts) {
        for (std::size_t i = 0; i < t.text.size(); ++i) {
            if (t.text[i] != U' ') {
                p.at(t.row, t.col + static_cast<int>(i)) = {t.text[i], t.colour, false};
            }
        }
    }
    return p;
}

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string all;
    for (std::string_view p : parts) all += p;
    return all;
}

TEST(ScreenWriter, TheFirstPictureClearsTheScreenAndSetsEachColourOnce) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    const TerminalPicture p = picture(4, 10, {{1, 1, U"AB"}, {1, 5, U"C"}, {2, 1, U"D", 14}});
    // Two blanks are shorter than any move over them; the next row is a line feed and a
    // carriage return away; bright yellow is bold and yellow, in one sequence.
    EXPECT_EQ(w.draw(p, std::nullopt), cat({kFirstClear, "\x1b[36mAB  C\n\r\x1b[1;33mD", kHide}));
    EXPECT_EQ(w.draw(p, std::nullopt), "");
}

TEST(ScreenWriter, LaterPicturesSendWhatChangedAndNoResetBetween) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    w.draw(picture(4, 10, {{1, 1, U"ABC"}, {2, 1, U"D", 14}}), std::nullopt);
    // Up a row to B; bold is only switched off with everything else, so the reset comes
    // with both colours, in one sequence.
    EXPECT_EQ(w.draw(picture(4, 10, {{1, 1, U"AXC"}, {2, 1, U"D", 14}}), std::nullopt),
              "\x1b[A\x1b[0;36;40mX");
    // The colour is the one set: the character alone.
    EXPECT_EQ(w.draw(picture(4, 10, {{1, 1, U"AXY"}, {2, 1, U"D", 14}}), std::nullopt), "Y");
}

struct MoveCase {
    const char* name;
    std::vector<Text> before;  // drawn first, the cursor hidden: it stays after the last cell
    std::vector<Text> after;
    std::string expected;
    friend std::ostream& operator<<(std::ostream& os, const MoveCase& c) { return os << c.name; }
};

class ScreenWriterMoves : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ScreenWriterMoves, TakeTheShortestWay) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    w.draw(picture(4, 10, GetParam().before), std::nullopt);
    EXPECT_EQ(w.draw(picture(4, 10, GetParam().after), std::nullopt), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, ScreenWriterMoves,
    ::testing::Values(
        MoveCase{"back_one_cell_by_a_backspace", {{1, 1, U"AB"}}, {{1, 1, U"AX"}}, "\bX"},
        MoveCase{"to_the_row_start_by_a_carriage_return_then_over_a_cell_by_writing_it",
                 {{1, 1, U"ABC"}},
                 {{1, 1, U"XBZ"}},
                 "\rXBZ"},
        MoveCase{"far_by_the_cursor_address",
                 {{1, 1, U"A"}},
                 {{1, 1, U"A"}, {4, 9, U"Q"}},
                 "\x1b[4;9HQ"},
        MoveCase{"to_the_top_left_by_home",
                 {{1, 1, U"A"}, {2, 1, U"B"}},
                 {{1, 1, U"X"}, {2, 1, U"B"}},
                 "\x1b[HX"},
        MoveCase{"a_row_down_by_a_line_feed",
                 {{1, 1, U"AB"}, {2, 1, U"CD"}},
                 {{1, 1, U"AB"}, {2, 1, U"CD"}, {3, 3, U"E"}},
                 "\nE"},
        // Erased to the end of the row: the cursor is taken back over A and B.
        MoveCase{"a_row_end_erased", {{1, 1, U"ABCDEFGH"}}, {{1, 1, U"AB"}}, "\rAB\x1b[K"},
        MoveCase{"one_blank_written", {{1, 1, U"ABC"}}, {{1, 1, U"A C"}}, "\b\b "},
        // Written in the last column, the cursor's place is not known: an absolute move.
        MoveCase{"after_the_last_column",
                 {{1, 7, U"ABCD"}},
                 {{1, 7, U"ABCD"}, {2, 1, U"E"}},
                 "\x1b[2;1HE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenWriter, GivenTheChangedRowsOnlyThoseAreComparedAndSentAsAWholeComparisonWould) {
    const std::vector<std::vector<Text>> pictures = {
        {{1, 1, U"ABCD"}, {3, 2, U"EF"}},
        {{1, 1, U"AXCD"}, {3, 2, U"EF"}},
        {{1, 1, U"AXCD"}, {3, 2, U"E"}, {4, 10, U"G"}},
    };
    ScreenWriter whole(ansi_entry(), ColourDepth::Ansi8);
    ScreenWriter rows(ansi_entry(), ColourDepth::Ansi8);
    whole.resize(4, 10);
    rows.resize(4, 10);
    const std::vector<std::vector<bool>> changed = {
        std::vector<bool>(4, true), {true, false, false, false}, {false, false, true, true}};
    const std::vector<std::optional<Position>> cursors = {std::nullopt, Position{2, 2},
                                                          std::nullopt};
    const std::vector<std::string> expected = {
        cat({kFirstClear, "\x1b[36mABCD\n\n\r EF", kHide}),
        "\x1b[1;2HX\n\b\x1b[?25h",
        cat({"\nE \n\x1b[6CG", kHide}),
    };
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string by_rows = rows.draw(picture(4, 10, pictures[i]), cursors[i], changed[i]);
        EXPECT_EQ(by_rows, whole.draw(picture(4, 10, pictures[i]), cursors[i]));
        EXPECT_EQ(by_rows, expected[i]) << i;
    }
    // A row not marked is not compared: a picture that breaks the promise keeps its change.
    EXPECT_EQ(rows.draw(picture(4, 10, {}), std::nullopt, {false, false, false, false}), "");
}

TEST(ScreenWriter, ALongBlankRunIsErasedAndStepped) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(2, 30);
    w.draw(picture(2, 30, {{1, 1, std::u32string(23, U'X')}}), std::nullopt);
    // Twenty cells erased, the cursor left at the first of them.
    EXPECT_EQ(w.draw(picture(2, 30, {{1, 1, U"X"}, {1, 22, U"XX"}}), std::nullopt), "\rX\x1b[20X");
    // From there on.
    EXPECT_EQ(w.draw(picture(2, 30, {{1, 1, U"X"}, {1, 22, U"XY"}}), std::nullopt), "\x1b[23GY");
}

TEST(ScreenWriter, MostOfTheScreenBlankIsOneClear) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    std::vector<Text> full;
    for (int row = 1; row <= 4; ++row) full.push_back({row, 1, std::u32string(10, U'X')});
    w.draw(picture(4, 10, full), std::nullopt);
    EXPECT_EQ(w.draw(picture(4, 10, {}), std::nullopt), "\x1b[H\x1b[2J");
}

TEST(ScreenWriter, AFullwidthCharacterTakesTwoColumns) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(1, 6);
    TerminalPicture p(1, 6);
    p.at(1, 1) = {U'\uFF21', 3, false};
    p.at(1, 2) = {U' ', 3, true};
    p.at(1, 3) = {U'B', 3, false};
    EXPECT_EQ(w.draw(p, std::nullopt), cat({kFirstClear,
                                            "\x1b[36m\xef\xbc\xa1"
                                            "B",
                                            kHide}));
}

TEST(ScreenWriter, TheBottomRightCellOfATerminalThatWrapsAtOnce) {
    Capabilities entry = ansi_entry();
    entry.remove(Capability::xenl);
    const TerminalPicture p = picture(2, 4, {{2, 4, U"Z"}});
    {
        ScreenWriter w(entry, ColourDepth::Ansi8);
        w.resize(2, 4);
        // With the margins off, so that the screen does not scroll.
        EXPECT_EQ(w.draw(p, std::nullopt),
                  cat({kFirstClear, "\n   \x1b[36m\x1b[?7lZ\x1b[?7h", kHide}));
    }
    entry.remove(Capability::rmam);
    ScreenWriter w(entry, ColourDepth::Ansi8);
    w.resize(2, 4);
    EXPECT_EQ(w.draw(p, std::nullopt), cat({kFirstClear, kHide}));
}

TEST(ScreenWriter, WithoutBackgroundColourEraseEveryBlankIsWritten) {
    Capabilities entry = ansi_entry();
    entry.remove(Capability::bce);
    ScreenWriter w(entry, ColourDepth::Ansi8);
    w.resize(1, 3);
    EXPECT_EQ(w.draw(picture(1, 3, {{1, 2, U"A"}}), std::nullopt),
              cat({kFirstClear, " \x1b[36mA ", kHide}));
}

TEST(ScreenWriter, TheCursorShownWhereALineIsRead) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    const TerminalPicture p = picture(4, 10, {{2, 1, U"?"}});
    // Shown from the start: only placed.
    EXPECT_EQ(w.draw(p, Position{2, 3}), cat({kFirstClear, "\n\x1b[36m? "}));
    EXPECT_EQ(w.draw(p, Position{2, 3}), "");
    EXPECT_EQ(w.draw(p, std::nullopt), kHide);
    EXPECT_EQ(w.draw(p, Position{2, 2}), "\b\x1b[?25h");
}

TEST(ScreenWriter, TheNoticeIsCutToTheWidthInTheTerminalsColours) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(3, 8);
    EXPECT_EQ(w.notice("Please make the terminal"),
              cat({"\x1b[m\x1b[H\x1b[2JPlease m\x1b[2;1Hake the \x1b[3;1Hterminal", kHide}));
    // The picture after it is drawn whole, the attributes known.
    EXPECT_EQ(w.draw(picture(3, 8, {{1, 1, U"A"}}), std::nullopt),
              "\x1b[40m\x1b[H\x1b[2J\x1b[36mA");
}

TEST(ScreenWriter, AfterAResizeTheScreenIsDrawnWholeAndAfterAStopFromScratch) {
    ScreenWriter w(ansi_entry(), ColourDepth::Ansi8);
    w.resize(4, 10);
    const TerminalPicture p = picture(4, 10, {{1, 1, U"A"}});
    w.draw(p, std::nullopt);
    w.resize(5, 12);
    EXPECT_EQ(w.draw(p, std::nullopt), "\x1b[H\x1b[2JA");
    // The user's shell had the terminal: its attributes and the cursor are unknown.
    w.forget();
    EXPECT_EQ(w.draw(p, std::nullopt), cat({kFirstClear, "\x1b[36mA", kHide}));
}

TEST(ScreenWriter, WithoutColoursTheBrightHalfIsBold) {
    Capabilities entry = ansi_entry();
    using enum Capability;
    for (const Capability absent : {setaf, setab, civis, cnorm}) entry.remove(absent);
    ScreenWriter w(entry, ColourDepth::Monochrome);
    w.resize(2, 4);
    EXPECT_EQ(w.draw(picture(2, 4, {{1, 1, U"A", 14}, {1, 2, U"b", 3}}), std::nullopt),
              "\x1b[m\x1b[H\x1b[2J\x1b[1mA\x1b[mb");
}

// What a writer keeps is one terminal's: a copy would draw on a terminal it does not know.
static_assert(!std::is_copy_constructible_v<ScreenWriter> &&
              !std::is_copy_assignable_v<ScreenWriter>);

TEST(ScreenWriter, AnEntryThatCanOnlyPlaceTheCursorIsDrawnWithThatAndCharactersAlone) {
    Capabilities entry;
    entry.set_string(Capability::cup, "\x1b[%i%p1%d;%p2%dH");
    ScreenWriter w(entry, ColourDepth::Monochrome);
    w.resize(2, 4);
    // Nothing cleared: every cell is written, the blanks too.
    EXPECT_EQ(w.draw(picture(2, 4, {{1, 1, U"AB"}, {2, 3, U"C"}}), Position{1, 1}),
              "\x1b[1;1HAB  \x1b[2;1H  C \x1b[1;1H");
}

TEST(ScreenWriter, WithoutAResetThePenStaysUnknownAndBoldIsNotUsed) {
    Capabilities entry = ansi_entry();
    entry.remove(Capability::sgr0);
    ScreenWriter w(entry, ColourDepth::Ansi8);
    w.resize(1, 4);
    // Yellow is bold brown with eight colours, but bold could never be switched off. Every
    // character gets its colours again, and the blank between is not written over.
    EXPECT_EQ(w.draw(picture(1, 4, {{1, 1, U"A", 14}, {1, 3, U"b", 3}}), std::nullopt),
              cat({"\x1b[40m\x1b[H\x1b[2J\x1b[33;40mA\x1b[C\x1b[36;40mb", kHide}));
}

TEST(ScreenWriter, ForANarrowTerminalBlocksAndShadesGoByTheAlternateSet) {
    Capabilities entry = ansi_entry();
    // VT100's: the graphics set made G1 once, then shifted in and out.
    entry.set_string(Capability::enacs, "\x1b(B\x1b)0");
    entry.set_string(Capability::smacs, "\x0e");
    entry.set_string(Capability::rmacs, "\x0f");
    entry.set_string(Capability::acsc, "aa``");
    ScreenWriter w(entry, ColourDepth::Ansi8, Charset::Narrow);
    w.resize(2, 6);
    // The set has a checkerboard and no block, which is ASCII's stand-in.
    const TerminalPicture first = picture(2, 6, {{1, 1, U"\u2592\u2592A\u2588"}});
    EXPECT_EQ(w.draw(first, std::nullopt), cat({kFirstClear,
                                                "\x1b[36m\x1b(B\x1b)0\x0e"
                                                "aa\x0f"
                                                "A#",
                                                kHide}));
    // Switched on once: from then on only shifted in and out.
    EXPECT_EQ(w.draw(picture(2, 6, {{2, 1, U"\u2592"}}), std::nullopt),
              "\r\x1b[K\n\x0e"
              "a");
}

TEST(ExpansionCache, KeepsABoundedNumberAndEveryExpansionStaysRight) {
    Capabilities entry = ansi_entry();
    entry.remove(Capability::ech);
    ExpansionCache cache(entry);
    const std::optional<std::string>& first = cache.expand(Capability::cup, 0, 0);
    for (int row = 0; row < 2000; ++row) {
        ASSERT_EQ(cache.expand(Capability::cup, row, 1), "\x1b[" + std::to_string(row + 1) + ";2H");
    }
    EXPECT_LE(cache.size(), 1000U);
    // Expansions taken before and once it is full: none is overwritten by a later one.
    const std::optional<std::string>& one = cache.expand(Capability::cup, 5000, 0);
    const std::optional<std::string>& two = cache.expand(Capability::cup, 6000, 0);
    EXPECT_EQ(first, "\x1b[1;1H");
    EXPECT_EQ(one, "\x1b[5001;1H");
    EXPECT_EQ(two, "\x1b[6001;1H");
    EXPECT_EQ(cache.expand(Capability::ech, 3), std::nullopt);
}

TEST(ExpansionCache, KeysAskedInAnyOrderKeepTheirOwnExpansions) {
    ExpansionCache cache(ansi_entry());
    // Moves and colours by turns, their parameters out of order, each kept where its key
    // goes among those kept before it, fewer than the bound; then all of them asked again,
    // from what was kept.
    struct Asked {
        Capability capability;
        int first;
        int second;
        std::string expected;
    };
    std::vector<Asked> asked;
    for (int i = 0; i < 150; ++i) {
        const int row = (i * 37) % 150;
        const int col = (i * 11) % 80;
        const int colour = 255 - (i * 7) % 100;
        asked.push_back({Capability::cup, row, col,
                         "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H"});
        asked.push_back({Capability::setaf, colour, 0, "\x1b[3" + std::to_string(colour) + "m"});
        asked.push_back({Capability::hpa, col, 0, "\x1b[" + std::to_string(col + 1) + "G"});
    }
    std::set<std::tuple<Capability, int, int>> distinct;
    for (const Asked& one : asked) distinct.emplace(one.capability, one.first, one.second);
    for (int round = 0; round < 2; ++round) {
        for (const Asked& one : asked) {
            ASSERT_EQ(cache.expand(one.capability, one.first, one.second), one.expected)
                << "round " << round << ", parameters " << one.first << ", " << one.second;
        }
        // Each kept once, however often it was asked.
        EXPECT_EQ(cache.size(), distinct.size()) << "round " << round;
    }
}

TEST(Capabilities, AStringOrNumberTheEntryLacksIsAFaultWhereverItIsUsed) {
    Capabilities entry;
    EXPECT_FALSE(entry.has(Capability::cup));
    EXPECT_THROW(static_cast<void>(entry.string(Capability::cup)), std::logic_error);
    EXPECT_THROW(static_cast<void>(entry.number(Capability::colors)), std::logic_error);
    entry.set_number(Capability::colors, 256);
    EXPECT_EQ(entry.number(Capability::colors), 256);
    EXPECT_THROW(static_cast<void>(entry.string(Capability::colors)), std::logic_error);
}

TEST(Terminfo, ExpandFillsInParametersAndDropsDelays) {
    EXPECT_EQ(expand("\x1b[%i%p1%d;%p2%dH$<5>", 2, 3), "\x1b[3;4H");
    EXPECT_EQ(expand("\x1b[1m$<2/>"), "\x1b[1m");
    EXPECT_EQ(expand("\x1b[J$<50*>x"), "\x1b[Jx");
    EXPECT_EQ(expand("a$<b>c"), "a$<b>c");  // no delay
    EXPECT_EQ(expand(""), "");
    // xterm-direct's foreground, a 24-bit value.
    EXPECT_EQ(expand("\x1b[%?%p1%{8}%<%t3%p1%d%e38:2::%p1%{65536}%/%d:%p1%{256}%/%{255}%&%d:%p1%"
                     "{255}%&%d%;m",
                     0xAA5500),
              "\x1b[38:2::170:85:0m");
}

}  // namespace
}  // namespace brix
