#include "terminal_picture/colours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "support/vga_palette.h"

namespace brix {
namespace {

using testing::kVga;

// The colours of the xterm 256-colour palette from index 16 on: a 6x6x6 cube and a
// ramp of greys, as xterm defines them.
std::uint32_t xterm_rgb(int index) {
    if (index >= 232) {
        const std::uint32_t level = 8 + 10 * static_cast<std::uint32_t>(index - 232);
        return level << 16 | level << 8 | level;
    }
    constexpr std::array<std::uint32_t, 6> kLevels = {0, 95, 135, 175, 215, 255};
    const int cube = index - 16;
    return kLevels[cube / 36] << 16 | kLevels[cube / 6 % 6] << 8 | kLevels[cube % 6];
}

int distance(std::uint32_t a, std::uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

TEST(Colours, XtermIndicesAreTheNearestOutsideTheThemePalette) {
    for (Colour colour = 0; colour < 16; ++colour) {
        int best = -1;
        int best_distance = std::numeric_limits<int>::max();
        for (int index = 16; index < 256; ++index) {
            const int d = distance(xterm_rgb(index), kVga[colour]);
            if (d < best_distance) {
                best = index;
                best_distance = d;
            }
        }
        const TerminalColour got = foreground_of(colour, ColourDepth::Xterm256);
        EXPECT_EQ(got.number, best) << "colour " << int{colour};
        EXPECT_FALSE(got.bold);
    }
    EXPECT_EQ(background_of(ColourDepth::Xterm256).number, 16);
    EXPECT_EQ(xterm_rgb(16), 0x000000U);
}

TEST(Colours, DirectColourIsExactAndNeverAPaletteIndex) {
    for (Colour colour = 0; colour < 16; ++colour) {
        const auto value =
            static_cast<std::uint32_t>(foreground_of(colour, ColourDepth::Direct).number);
        // Black and blue, below 256, move by one step of green and nothing else.
        const std::uint32_t rgb = kVga[colour];
        EXPECT_EQ(value, rgb < 256 ? rgb + 0x000100 : rgb) << "colour " << int{colour};
    }
    EXPECT_EQ(background_of(ColourDepth::Direct).number, 0x000100);
}

// The ANSI colour of an RGB value of the VGA palette: red 1, green 2 and blue 4 for the
// channels that are on, plus 8 for the bright half, whose every channel is 0x55 (off) or
// 0xFF (on). Brown, 0xAA5500, is the dim half's yellow.
int ansi_index_of(std::uint32_t rgb) {
    const std::array<std::uint32_t, 3> channels = {rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF};
    const bool bright = std::all_of(channels.begin(), channels.end(),
                                    [](std::uint32_t c) { return c == 0x55 || c == 0xFF; });
    int index = bright ? 8 : 0;
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const bool on = bright ? channels[i] == 0xFF : channels[i] != 0;
        if (on) index |= 1 << i;
    }
    return index;
}

TEST(Colours, AnsiEquivalents) {
    for (Colour colour = 0; colour < 16; ++colour) {
        const int expected = ansi_index_of(kVga[colour]);
        EXPECT_EQ(foreground_of(colour, ColourDepth::Ansi16), (TerminalColour{expected, false}))
            << "colour " << int{colour};
        EXPECT_EQ(foreground_of(colour, ColourDepth::Ansi8),
                  (TerminalColour{expected % 8, colour >= 8}))
            << "colour " << int{colour};
    }
    // The PC numbers blue 1 and red 4; ANSI the other way round.
    EXPECT_EQ(ansi_index_of(kVga[1]), 4);
    EXPECT_EQ(ansi_index_of(kVga[4]), 1);
    EXPECT_EQ(background_of(ColourDepth::Ansi8).number, 0);
    EXPECT_EQ(background_of(ColourDepth::Ansi16).number, 0);
}

TEST(Colours, DepthFollowsTheReportedColours) {
    EXPECT_EQ(colour_depth_for(false, 256), ColourDepth::Monochrome);
    EXPECT_EQ(colour_depth_for(true, 2), ColourDepth::Monochrome);
    EXPECT_EQ(colour_depth_for(true, 8), ColourDepth::Ansi8);
    EXPECT_EQ(colour_depth_for(true, 16), ColourDepth::Ansi16);
    EXPECT_EQ(colour_depth_for(true, 88), ColourDepth::Ansi16);
    EXPECT_EQ(colour_depth_for(true, 256), ColourDepth::Xterm256);
    EXPECT_EQ(colour_depth_for(true, 0x7FFF), ColourDepth::Xterm256);
    EXPECT_EQ(colour_depth_for(true, 0x1000000), ColourDepth::Direct);
}

}  // namespace
}  // namespace brix
