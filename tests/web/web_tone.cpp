// Prints, as JSON, the samples of the prompt's tone as the native players render it at the
// sample rate given, for the browser test to hold the page's speaker against.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "console/key.h"
#include "square_wave/square_wave.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: brix_web_tone SAMPLE_RATE\n", stderr);
        return 2;
    }
    const int rate = std::atoi(argv[1]);
    brix::SquareWave wave(rate);
    wave.start(brix::tones::kPrompt, brix::ticks_to_micros(brix::kToneTicks));
    std::vector<float> samples(static_cast<std::size_t>(wave.samples_left()));
    wave.render(samples);
    std::printf(R"({"hertz": %d, "samples": [)", brix::tones::kPrompt);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        std::printf("%s%.9g", i > 0 ? ", " : "", static_cast<double>(samples[i]));
    }
    std::puts("]}");
    return 0;
}
