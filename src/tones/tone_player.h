#pragma once

#include <memory>
#include <thread>

#include "console/key.h"
#include "tones/audio_sink.h"

namespace brix {

// The speaker: one square-wave tone at a time on an audio sink. The sink is driven from a
// thread of the player's own, since opening it can take a while and must never hold up
// the first picture, and starting and stopping it can wait on a sound server too. The
// device runs only while a tone sounds and for a short tail of silence after it; between
// tones it is stopped and costs nothing. Until it is open, and for good when there is
// none (no sound card, a remote session), tones are silent; their timing is the
// console's, so nothing else changes.
class TonePlayer {
public:
    // How long the end waits for the speaker's thread, which may be stuck in the sound
    // server.
    static constexpr Micros kEndWait{1'000'000};
    // Silence played after a tone before the device stops: by then the tone's end has left
    // the device's buffers, so the stop cuts off nothing that sounds, and a tone that
    // follows soon after finds the device still running.
    static constexpr Micros kTailBeforeStop{100'000};

    explicit TonePlayer(std::unique_ptr<AudioSink> sink);
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    ~TonePlayer() { close(); }

    void open_in_background();
    // Waits for the opening to finish; true when a device is open.
    bool wait_until_open();
    // The speaker's thread starts and stops the device a little after the tones want it
    // to: this waits until it has, and answers whether the device runs.
    bool settle();
    bool sounding();
    // Starts the tone at once, replacing one that still sounds; a tone of no length
    // silences it.
    void play(int hertz, Micros duration);
    // Closes the device. The speaker's thread is waited for `wait` at most, so that a sound
    // server that hangs cannot hold up the end; false when it had to be left behind (it
    // then still uses the sound library, which must not be shut down).
    bool close(Micros wait = kEndWait);

private:
    // Shared with the speaker's thread, which may outlive the player when it hangs.
    struct State;

    std::shared_ptr<State> m_state;
    std::thread m_speaker;
};

}  // namespace brix
