#pragma once

#include <cstdint>

#include "tones/audio_sink.h"

namespace brix {

// SDL's audio alone: the sink starts and stops only SDL's audio part. Hints and SDL_Quit
// are the business of the program that owns SDL.
class SdlAudioSink final : public AudioSink {
public:
    std::optional<int> open(Render render) override;
    void start() override;
    void lock() override;
    void unlock() override;
    void close() override;

private:
    static void fill(void* self, std::uint8_t* stream, int length);

    Render m_render;
    std::uint32_t m_device = 0;
};

}  // namespace brix
