#pragma once

#include <cstdint>
#include <span>

#include "console/key.h"

namespace brix {

// A square wave of a set length, with short ramps at both ends so that starting and
// stopping never click. Rendered by the audio callback; started by the program.
class SquareWave {
public:
    static constexpr float kAmplitude = 0.2F;

    explicit SquareWave(int sample_rate) : m_sample_rate(sample_rate) {}

    void start(int hertz, std::int64_t samples);
    // Starts a tone of `duration`, the samples rounded down, as every player takes it.
    void start(int hertz, Micros duration) { start(hertz, samples_in(duration)); }
    std::int64_t samples_in(Micros duration) const {
        return duration.count() * m_sample_rate / 1'000'000;
    }
    bool sounding() const { return m_position < m_length; }
    std::int64_t samples_left() const { return m_length - m_position; }
    // Fills `out` and moves on; silence once the tone has ended.
    void render(std::span<float> out);

    // Samples of each ramp: 2 ms, or a third of a very short tone.
    std::int64_t ramp_samples() const;

private:
    int m_sample_rate;
    double m_phase = 0;  // 0 to 1 within one period
    double m_step = 0;
    std::int64_t m_position = 0;
    std::int64_t m_length = 0;
};

}  // namespace brix
