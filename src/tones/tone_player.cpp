#include "tones/tone_player.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "square_wave/square_wave.h"

namespace brix {

struct TonePlayer::State {
    explicit State(std::unique_ptr<AudioSink> audio) : sink(std::move(audio)) {}

    // On the device's thread: the wave, then once the tail of silence after it has been
    // played, word to the speaker's thread that the device may stop.
    void render(std::span<float> out) {
        const std::lock_guard lock(mutex);
        const auto samples = static_cast<std::int64_t>(out.size());
        silence_played += std::max<std::int64_t>(0, samples - wave.samples_left());
        wave.render(out);
        if (wanted && silence_played >= tail_samples) {
            wanted = false;
            changed.notify_all();
        }
    }

    // The speaker's thread: opens the sink, starts and stops it as the tones want it,
    // and closes it at the end.
    void speak() {
        const std::optional<int> rate = sink->open([this](std::span<float> out) { render(out); });
        std::unique_lock lock(mutex);
        if (rate) {
            wave = SquareWave(*rate);
            tail_samples = wave.samples_in(kTailBeforeStop);
            open = true;
        }
        opening_done = true;
        changed.notify_all();
        while (open) {
            changed.wait(lock, [this] { return ending || wanted != running; });
            if (ending) break;
            const bool start = wanted;
            lock.unlock();
            const bool runs = start && sink->start();
            if (!start) sink->stop();
            lock.lock();
            running = runs;
            // A device that has gone leaves this tone silent; the next one tries again.
            if (start && !runs) wanted = false;
            changed.notify_all();
        }
        if (open) {
            open = false;
            lock.unlock();
            sink->close();
            lock.lock();
        }
        done = true;
        changed.notify_all();
    }

    std::unique_ptr<AudioSink> sink;

    std::mutex mutex;
    std::condition_variable changed;
    // Everything below is under the mutex.
    bool opening_done = false;
    bool open = false;
    SquareWave wave{48000};
    std::int64_t tail_samples = 0;
    std::int64_t silence_played = 0;  // since the last tone ended
    bool wanted = false;              // the device is to run: a tone sounds, or its tail
    bool running = false;             // as last asked of the sink
    bool ending = false;
    bool done = false;  // the speaker's thread has finished
};

TonePlayer::TonePlayer(std::unique_ptr<AudioSink> sink)
    : m_state(std::make_shared<State>(std::move(sink))) {}

void TonePlayer::open_in_background() {
    if (m_speaker.joinable()) return;
    // The thread keeps the state alive for as long as it still needs it.
    m_speaker = std::thread([state = m_state] { state->speak(); });
}

bool TonePlayer::wait_until_open() {
    if (!m_speaker.joinable()) return false;
    State& s = *m_state;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return s.opening_done; });
    return s.open;
}

bool TonePlayer::settle() {
    State& s = *m_state;
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&s] { return !s.open || s.ending || s.running == s.wanted; });
    return s.open && s.running;
}

bool TonePlayer::sounding() {
    State& s = *m_state;
    const std::lock_guard lock(s.mutex);
    return s.open && s.wave.sounding();
}

void TonePlayer::play(int hertz, Micros duration) {
    State& s = *m_state;
    const std::lock_guard lock(s.mutex);
    if (!s.open || s.ending) return;
    s.wave.start(hertz, duration);
    s.silence_played = 0;
    if (s.wave.sounding() && !s.wanted) {
        s.wanted = true;
        s.changed.notify_all();
    }
}

bool TonePlayer::close(Micros wait) {
    if (!m_speaker.joinable()) return true;
    State& s = *m_state;
    std::unique_lock lock(s.mutex);
    s.ending = true;
    s.changed.notify_all();
    if (!s.changed.wait_for(lock, wait, [&s] { return s.done; })) {
        lock.unlock();
        m_speaker.detach();
        return false;
    }
    lock.unlock();
    m_speaker.join();
    return true;
}

}  // namespace brix
