#include "tones/tone_player.h"

#include <condition_variable>
#include <mutex>

#include "tones/square_wave.h"

namespace brix {

struct TonePlayer::State {
    explicit State(std::unique_ptr<AudioSink> audio) : sink(std::move(audio)) {}

    std::unique_ptr<AudioSink> sink;
    std::atomic<bool> open{false};
    int sample_rate = 0;     // set before `open`, read after it
    SquareWave wave{48000};  // rendered under the sink's lock once it is open

    std::mutex opening;
    std::condition_variable opened;
    bool opening_done = false;
};

TonePlayer::TonePlayer(std::unique_ptr<AudioSink> sink)
    : m_state(std::make_shared<State>(std::move(sink))) {}

void TonePlayer::open_in_background() {
    if (m_opening_started) return;
    m_opening_started = true;
    m_opener = std::thread([state = m_state] {
        State* s = state.get();
        const std::optional<int> rate =
            s->sink->open([s](std::span<float> out) { s->wave.render(out); });
        if (rate) {
            s->sample_rate = *rate;
            s->wave = SquareWave(*rate);
            s->sink->start();
            s->open.store(true, std::memory_order_release);
        }
        {
            const std::lock_guard lock(s->opening);
            s->opening_done = true;
        }
        s->opened.notify_all();
    });
}

bool TonePlayer::wait_until_open() {
    if (m_opener.joinable()) m_opener.join();
    return m_state->open.load();
}

bool TonePlayer::sounding() {
    State& s = *m_state;
    if (!s.open.load(std::memory_order_acquire)) return false;
    s.sink->lock();
    const bool result = s.wave.sounding();
    s.sink->unlock();
    return result;
}

void TonePlayer::play(int hertz, Micros duration) {
    State& s = *m_state;
    if (!s.open.load(std::memory_order_acquire)) return;
    const std::int64_t samples = duration.count() * s.sample_rate / 1'000'000;
    s.sink->lock();
    s.wave.start(hertz, samples);
    s.sink->unlock();
}

bool TonePlayer::close(Micros wait) {
    State& s = *m_state;
    if (m_opener.joinable()) {
        std::unique_lock lock(s.opening);
        if (!s.opened.wait_for(lock, wait, [&s] { return s.opening_done; })) {
            lock.unlock();
            // The thread keeps the state alive for as long as it still needs it.
            m_opener.detach();
            return false;
        }
        lock.unlock();
        m_opener.join();
    }
    if (s.open.exchange(false)) s.sink->close();
    return true;
}

}  // namespace brix
