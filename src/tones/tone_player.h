#pragma once

#include <atomic>
#include <memory>
#include <thread>

#include "console/key.h"
#include "tones/audio_sink.h"

namespace brix {

// The speaker: one square-wave tone at a time on an audio sink. The device is opened on a
// thread of its own, since opening it can take a while and must never hold up the first
// picture. Until it is open, and for good when there is none (no sound card, a remote
// session), tones are silent; their timing is the console's, so nothing else changes.
class TonePlayer {
public:
    // How long the end waits for a device that is still being opened.
    static constexpr Micros kOpeningWait{1'000'000};

    explicit TonePlayer(std::unique_ptr<AudioSink> sink);
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer() { close(); }

    void open_in_background();
    // Waits for the opening to finish; true when a device is open.
    bool wait_until_open();
    bool sounding();
    // Starts the tone at once, replacing one that still sounds.
    void play(int hertz, Micros duration);
    // Closes the device. An opening still under way is waited for `wait` at most, so that
    // a sound server that hangs cannot hold up the end; false when it had to be left behind
    // (it then still uses the sound library, which must not be shut down).
    bool close(Micros wait = kOpeningWait);

private:
    // Shared with the opening thread, which may outlive the player when it hangs.
    struct State;

    std::shared_ptr<State> m_state;
    std::thread m_opener;
    bool m_opening_started = false;
};

}  // namespace brix
