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
    m_sdl = m_runtime->load();
    if (m_sdl == nullptr) return std::nullopt;
    if (m_sdl->init_subsystem(SDL_INIT_AUDIO) == 0) {
        // The disk driver would write the sound to a file; this program writes no files.
        const char* driver = m_sdl->current_audio_driver();
        if (driver != nullptr && std::strcmp(driver, "disk") != 0) {
            m_device = open_device(kWantedRate, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
        }
        // The opening tells that there is a device and its rate; it stays stopped until
        // the first tone.
        stop();
        if (m_rate != 0) return m_rate;
        m_sdl->quit_subsystem(SDL_INIT_AUDIO);
    }
    // SDL keeps data (its error text) for each thread that calls it; this one is done.
    m_sdl->tls_cleanup();
    m_sdl = nullptr;
    return std::nullopt;
}

std::uint32_t SdlAudioSink::open_device(int rate, int allowed_changes) {
    SDL_AudioSpec wanted{};
    wanted.freq = rate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &SdlAudioSink::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const std::uint32_t device =
        m_sdl->open_audio_device(nullptr, 0, &wanted, &obtained, allowed_changes);
    if (device != 0) m_rate = obtained.freq;
    return device;
}

bool SdlAudioSink::start() {
    // At the first opening's rate, which the tones' lengths are counted in: SDL converts
    // when the device has another.
    if (m_device == 0) m_device = open_device(m_rate, 0);
    if (m_device == 0) return false;
    m_sdl->pause_audio_device(m_device, 0);
    return true;
}

void SdlAudioSink::stop() {
    if (m_device == 0) return;
    m_sdl->close_audio_device(m_device);
    m_device = 0;
}

void SdlAudioSink::close() {
    stop();
    m_sdl->quit_subsystem(SDL_INIT_AUDIO);
    m_sdl->tls_cleanup();
}

void SdlAudioSink::fill(void* self, std::uint8_t* stream, int length) {
    auto& sink = *static_cast<SdlAudioSink*>(self);
    // SDL hands out bytes; the format asked for is 32-bit float, mono.
    sink.m_render(std::span<float>(reinterpret_cast<float*>(stream),
                                   static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace brix
