/*
 * Checks a rendered tone sample by sample for its ramps, level, frequency and trailing silence,
 * then that a tone carries on from one render call to the next and can be restarted.
 */
#include "square_wave/square_wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace brix {
namespace {

constexpr int kRate = 48000;

TEST(SquareWave, SoundsForItsLengthAtItsFrequencyWithoutClicks) {
    SquareWave wave(kRate);
    wave.start(440, kRate / 10);  // 0.1 s
    // Filled with 1.0 so that the zeros expected in the 500 samples past the tone's end must have
    // been written by render.
    std::vector<float> out(kRate / 10 + 500, 1.0F);
    wave.render(out);
    EXPECT_FALSE(wave.sounding());

    const std::size_t length = kRate / 10;
    const auto ramp = static_cast<std::size_t>(wave.ramp_samples());
    ASSERT_EQ(ramp, 96U);
    // It starts and stops at silence and rises and falls gradually.
    EXPECT_EQ(out[0], 0.0F);
    EXPECT_NEAR(out[length - 1], 0.0F, 1e-6);
    for (std::size_t i = 1; i < ramp; ++i) EXPECT_GE(std::fabs(out[i]), std::fabs(out[i - 1]));
    for (std::size_t i = length - ramp; i < length; ++i) {
        EXPECT_LE(std::fabs(out[i]), std::fabs(out[i - 1]));
    }
    for (std::size_t i = length; i < out.size(); ++i) ASSERT_EQ(out[i], 0.0F) << i;

    int changes = 0;
    for (std::size_t i = ramp; i + 1 < length - ramp; ++i) {
        EXPECT_NEAR(std::fabs(out[i]), SquareWave::kAmplitude, 1e-6);
        if ((out[i] > 0) != (out[i + 1] > 0)) ++changes;
    }
    // Two sign changes a period, over the part between the ramps.
    const double seconds = static_cast<double>(length - 2 * ramp) / kRate;
    // 4800 - 2 * 96 = 4608 samples last 0.096 s, so about 84.5 changes are due; the tolerance
    // allows for where the ramps cut a period.
    EXPECT_NEAR(changes, 2 * 440 * seconds, 2);
}

TEST(SquareWave, RendersAcrossBuffersAndRestarts) {
    SquareWave wave(kRate);
    wave.start(300, 1000);
    std::vector<float> first(600);
    std::vector<float> second(600);
    wave.render(first);
    EXPECT_TRUE(wave.sounding());
    wave.render(second);
    EXPECT_FALSE(wave.sounding());
    // The first buffer took 600 of the 1000 samples, so the tone ends at index 400 here.
    EXPECT_EQ(second[450], 0.0F);
    wave.start(40, 100);
    EXPECT_TRUE(wave.sounding());
    EXPECT_EQ(wave.ramp_samples(), 33);  // a third of a very short tone
}

}  // namespace
}  // namespace brix
