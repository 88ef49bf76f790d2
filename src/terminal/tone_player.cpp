#include "terminal/tone_player.h"

#include <SDL.h>

#include <cstring>
#include <span>

namespace brix {
namespace {

constexpr int kWantedRate = 48000;
// About 11 ms a buffer: a tone starts within the 20 ms that a beep may lag a key.
constexpr int kBufferSamples = 512;

}  // namespace

void TonePlayer::open_in_background() {
    if (m_sdl_used) return;
    m_sdl_used = true;
    m_opener = std::thread([this] {
        open_device();
        // SDL keeps data (its error text) for each thread that calls it, freed only here.
        SDL_TLSCleanup();
    });
}

void TonePlayer::open_device() {
    // The program's own handlers restore the terminal on SIGINT and SIGTERM; SDL's would
    // turn them into a quit event that nobody reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // The disk driver would write the sound to a file; this program writes no files.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver == nullptr || std::strcmp(driver, "disk") == 0) return;

    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferSamples;
    wanted.callback = &TonePlayer::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    const SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device == 0) return;
    m_sample_rate = obtained.freq;
    m_wave = SquareWave(obtained.freq);
    SDL_PauseAudioDevice(device, 0);
    m_device.store(device, std::memory_order_release);
}

void TonePlayer::fill(void* self, std::uint8_t* stream, int length) {
    auto& player = *static_cast<TonePlayer*>(self);
    // SDL hands out bytes; the format asked for is 32-bit float, mono.
    std::span<float> out(reinterpret_cast<float*>(stream),
                         static_cast<std::size_t>(length) / sizeof(float));
    player.m_wave.render(out);
}

void TonePlayer::play(int hertz, Micros duration) {
    const SDL_AudioDeviceID device = m_device.load(std::memory_order_acquire);
    if (device == 0) return;
    const std::int64_t samples = duration.count() * m_sample_rate / 1'000'000;
    SDL_LockAudioDevice(device);
    m_wave.start(hertz, samples);
    SDL_UnlockAudioDevice(device);
}

bool TonePlayer::wait_until_open() {
    if (m_opener.joinable()) m_opener.join();
    return m_device.load() != 0;
}

bool TonePlayer::sounding() {
    const SDL_AudioDeviceID device = m_device.load(std::memory_order_acquire);
    if (device == 0) return false;
    SDL_LockAudioDevice(device);
    const bool result = m_wave.sounding();
    SDL_UnlockAudioDevice(device);
    return result;
}

void TonePlayer::close() {
    if (!m_sdl_used) return;
    m_sdl_used = false;
    if (m_opener.joinable()) m_opener.join();
    if (const SDL_AudioDeviceID device = m_device.exchange(0)) SDL_CloseAudioDevice(device);
    // SDL_Quit also frees the hints, which outlive every subsystem.
    SDL_Quit();
}

}  // namespace brix
