#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

#include "console/key.h"
#include "terminal/square_wave.h"

namespace brix {

// The speaker: SDL audio alone, no window. The device is opened on a thread of its own,
// since opening it can take a while and must never hold up the first picture. Until it
// is open, and for good when there is none (no sound card, a remote session), tones are
// silent; their timing is the console's, so nothing else changes.
class TonePlayer {
public:
    TonePlayer() = default;
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer() { close(); }

    void open_in_background();
    // Waits for the opening to finish; true when a device is open.
    bool wait_until_open();
    bool sounding();
    // Starts the tone at once, replacing one that still sounds.
    void play(int hertz, Micros duration);
    void close();

private:
    static void fill(void* self, std::uint8_t* stream, int length);
    void open_device();

    std::thread m_opener;
    bool m_sdl_used = false;                 // SDL has been called, and SDL_Quit is due
    std::atomic<std::uint32_t> m_device{0};  // 0 while no device is open
    SquareWave m_wave{48000};                // used under the device's lock once it is open
    int m_sample_rate = 48000;
};

}  // namespace brix
