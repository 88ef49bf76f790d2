/*
 * Renders a tone sample by sample; phase and position carry over between render calls, so one tone
 * can span many buffers until start resets them.
 */
#include "square_wave/square_wave.h"

#include <algorithm>

namespace brix {

void SquareWave::start(int hertz, std::int64_t samples) {
    m_step = hertz > 0 ? static_cast<double>(hertz) / m_sample_rate : 0.0;
    m_phase = 0;
    m_position = 0;
    m_length = std::max<std::int64_t>(samples, 0);
}

std::int64_t SquareWave::ramp_samples() const {
    // At 44100 Hz a long tone ramps over 88 samples, one of 100 samples over 33. The minimum of 1
    // keeps render from dividing by zero.
    return std::max<std::int64_t>(1, std::min<std::int64_t>(m_sample_rate / 500, m_length / 3));
}

void SquareWave::render(std::span<float> out) {
    const auto ramp = static_cast<double>(ramp_samples());
    for (float& sample : out) {
        if (!sounding()) {
            sample = 0;
            continue;
        }
        // Zero at the last sample, so the tone ends on silence just as it begins.
        const std::int64_t from_end = m_length - 1 - m_position;
        const double envelope = std::min(
            {1.0, static_cast<double>(m_position) / ramp, static_cast<double>(from_end) / ramp});
        const float level = m_phase < 0.5 ? kAmplitude : -kAmplitude;
        sample = static_cast<float>(level * envelope);
        m_phase += m_step;
        // Subtracting keeps the fraction past the period's end, so the pitch does not drift.
        if (m_phase >= 1.0) m_phase -= 1.0;
        ++m_position;
    }
}

}  // namespace brix
