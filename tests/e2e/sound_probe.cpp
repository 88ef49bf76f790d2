// Opens the speaker as the program does and closes it again, with standard error left
// where it is: whatever the sound library writes on the way shows in the terminal. The
// chatter test runs it to know that the library's noisy path is taken.
#include <algorithm>
#include <cstdio>
#include <span>

#include "sdl_audio/sdl_audio_sink.h"
#include "sdl_audio/sound_environment.h"

int main() {
    brix::keep_sound_files_out_of_home();
    brix::SdlAudioSink sink;
    const auto rate = sink.open([](std::span<float> out) { std::ranges::fill(out, 0.0F); });
    if (rate) sink.close();
    std::printf("opened: %s\n", rate ? "yes" : "no");
    return 0;
}
