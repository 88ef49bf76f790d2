#include "tones/sdl_audio_sink.h"

#include <SDL.h>

#include <cstring>

namespace brix {
namespace {

constexpr int kWantedRate = 48000;
// About 11 ms a buffer: a tone starts within the 20 ms that a beep may lag a key.
constexpr int kBufferSamples = 512;

}  // namespace

std::optional<int> SdlAudioSink::open(Render render) {
    m_render = std::move(render);
    std::optional<int> rate;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        // The disk driver would write the sound to a file; this program writes no files.
        const char* driver = SDL_GetCurrentAudioDriver();
        if (driver != nullptr && std::strcmp(driver, "disk") != 0) {
            SDL_AudioSpec wanted{};
            wanted.freq = kWantedRate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 1;
            wanted.samples = kBufferSamples;
            wanted.callback = &SdlAudioSink::fill;
            wanted.userdata = this;
            SDL_AudioSpec obtained{};
            m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                           SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (m_device != 0) rate = obtained.freq;
        }
        if (!rate) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // SDL keeps data (its error text) for each thread that calls it; this thread is done.
    SDL_TLSCleanup();
    return rate;
}

void SdlAudioSink::start() {
    SDL_PauseAudioDevice(m_device, 0);
}

void SdlAudioSink::lock() {
    SDL_LockAudioDevice(m_device);
}

void SdlAudioSink::unlock() {
    SDL_UnlockAudioDevice(m_device);
}

void SdlAudioSink::close() {
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::fill(void* self, std::uint8_t* stream, int length) {
    auto& sink = *static_cast<SdlAudioSink*>(self);
    // SDL hands out bytes; the format asked for is 32-bit float, mono.
    sink.m_render(std::span<float>(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace brix
