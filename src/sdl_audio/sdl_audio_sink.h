#pragma once

#include <cstdint>
#include <memory>

#include "sdl_audio/sdl_runtime.h"
#include "tones/audio_sink.h"

namespace brix {

// SDL's audio alone: the sink loads SDL when it opens, then starts and stops only its
// audio part. When SDL cannot be loaded there is no device, as without a sound card.
// Hints and SDL_Quit are the business of the program that owns SDL, through the runtime.
// A paused device of SDL 2 still wakes its thread for every buffer, so the stopped device
// is a closed one, opened again for the next tone at the rate of the first opening.
class SdlAudioSink final : public AudioSink {
public:
    explicit SdlAudioSink(std::shared_ptr<SdlRuntime> runtime = SdlRuntime::shared())
        : m_runtime(std::move(runtime)) {}

    std::optional<int> open(Render render) override;
    bool start() override;
    void stop() override;
    void close() override;

private:
    static void fill(void* self, std::uint8_t* stream, int length);
    // A paused device at `rate`, which SDL may change when `allowed_changes` says so; 0
    // when there is none.
    std::uint32_t open_device(int rate, int allowed_changes);

    std::shared_ptr<SdlRuntime> m_runtime;
    // Kept by `open` when there is a device; every other call comes only after that.
    const SdlRuntime::Api* m_sdl = nullptr;
    Render m_render;
    int m_rate = 0;
    std::uint32_t m_device = 0;
};

}  // namespace brix
