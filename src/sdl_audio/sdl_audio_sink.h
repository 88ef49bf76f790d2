#pragma once

#include <cstdint>
#include <memory>

#include "sdl_audio/sdl_runtime.h"
#include "tones/audio_sink.h"

namespace brix {

// SDL's audio alone: the sink loads SDL on the opening thread, then starts and stops only
// its audio part. When SDL cannot be loaded there is no device, as without a sound card.
// Hints and SDL_Quit are the business of the program that owns SDL, through the runtime.
class SdlAudioSink final : public AudioSink {
public:
    explicit SdlAudioSink(std::shared_ptr<SdlRuntime> runtime = SdlRuntime::shared())
        : m_runtime(std::move(runtime)) {}

    std::optional<int> open(Render render) override;
    void start() override;
    void lock() override;
    void unlock() override;
    void close() override;

private:
    static void fill(void* self, std::uint8_t* stream, int length);

    std::shared_ptr<SdlRuntime> m_runtime;
    // Set by `open` when a device is open; every other call comes only after that.
    const SdlRuntime::Api* m_sdl = nullptr;
    Render m_render;
    std::uint32_t m_device = 0;
};

}  // namespace brix
