#include "sdl_audio/sdl_audio_sink.h"

#include <cstring>

namespace brix {
namespace {

constexpr int kWantedRate = 48000;
// About 11 ms a buffer: a tone starts within the 20 ms that a beep may lag a key.
constexpr int kBufferSamples = 512;

}  // namespace

std::optional<int> SdlAudioSink::open(Render render) {
    m_render = std::move(render);
    const SdlRuntime::Api* sdl = m_runtime->load();
    if (sdl == nullptr) return std::nullopt;
    std::optional<int> rate;
    if (sdl->init_subsystem(SDL_INIT_AUDIO) == 0) {
        // The disk driver would write the sound to a file; this program writes no files.
        const char* driver = sdl->current_audio_driver();
        if (driver != nullptr && std::strcmp(driver, "disk") != 0) {
            SDL_AudioSpec wanted{};
            wanted.freq = kWantedRate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 1;
            wanted.samples = kBufferSamples;
            wanted.callback = &SdlAudioSink::fill;
            wanted.userdata = this;
            SDL_AudioSpec obtained{};
            m_device = sdl->open_audio_device(nullptr, 0, &wanted, &obtained,
                                              SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (m_device != 0) rate = obtained.freq;
        }
        if (!rate) sdl->quit_subsystem(SDL_INIT_AUDIO);
    }
    // SDL keeps data (its error text) for each thread that calls it; this thread is done.
    sdl->tls_cleanup();
    if (rate) m_sdl = sdl;
    return rate;
}

void SdlAudioSink::start() {
    m_sdl->pause_audio_device(m_device, 0);
}

void SdlAudioSink::lock() {
    m_sdl->lock_audio_device(m_device);
}

void SdlAudioSink::unlock() {
    m_sdl->unlock_audio_device(m_device);
}

void SdlAudioSink::close() {
    m_sdl->close_audio_device(m_device);
    m_device = 0;
    m_sdl->quit_subsystem(SDL_INIT_AUDIO);
}

void SdlAudioSink::fill(void* self, std::uint8_t* stream, int length) {
    auto& sink = *static_cast<SdlAudioSink*>(self);
    // SDL hands out bytes; the format asked for is 32-bit float, mono.
    sink.m_render(std::span<float>(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace brix
