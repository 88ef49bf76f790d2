#include "pixel_picture/text_cursor.h"

#include <gtest/gtest.h>

#include <optional>

namespace brix {
namespace {

TEST(TextCursor, UnderlinesTheTwoBottomPixelRowsOfItsCell) {
    struct Case {
        Mode mode;
        Position cell;
        PixelRect pixels;
    };
    const Case cases[] = {
        {Mode::Start, {1, 1}, {0, 14, 8, 2}},
        {Mode::Start, {7, 40}, {312, 110, 8, 2}},  // the login's name field
        {Mode::Vga12, {2, 78}, {616, 30, 8, 2}},   // the desktop's prompt
        {Mode::Vga12, {30, 80}, {632, 478, 8, 2}},
        {Mode::Vga13, {25, 40}, {312, 198, 8, 2}},  // cells of 8x8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cell.row << "," << c.cell.col);
        EXPECT_EQ(cursor_rect(geometry_of(c.mode), c.cell), c.pixels);
    }
}

// Lit for the first 0.535 s of each 1.07 s from the move, ten times over; lit for good from
// 10.7 s on, when no edge is left to wake for.
TEST(TextCursor, BlinksTenTimesFromItsMoveAndThenStaysLit) {
    struct Case {
        Micros since_moved;
        bool lit;
        std::optional<Micros> next_edge;
    };
    const Case cases[] = {
        {Micros{0}, true, Micros{535'000}},
        {Micros{534'999}, true, Micros{535'000}},
        {Micros{535'000}, false, Micros{1'070'000}},
        {Micros{1'069'999}, false, Micros{1'070'000}},
        {Micros{1'070'000}, true, Micros{1'605'000}},
        {Micros{5'350'000 + 600'000}, false, Micros{6'420'000}},
        // The last dark half, and its end, which is the last edge.
        {Micros{10'165'000}, false, Micros{10'700'000}},
        {Micros{10'699'999}, false, Micros{10'700'000}},
        {Micros{10'700'000}, true, std::nullopt},
        // Where a blink that went on would be dark.
        {Micros{11'300'000}, true, std::nullopt},
        {Micros{3'600'000'000}, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.since_moved.count());
        EXPECT_EQ(cursor_lit(c.since_moved), c.lit);
        EXPECT_EQ(next_cursor_edge(c.since_moved), c.next_edge);
    }
}

}  // namespace
}  // namespace brix
