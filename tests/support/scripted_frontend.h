#pragma once

#include <chrono>
#include <ctime>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "console/frontend.h"

namespace brix::testing {

// Thrown when the system waits for a key with no time limit and the script has no more,
// or when virtual time runs past its limit: the run stops there, for the test to look.
struct ScriptExhausted {};

struct ToneRecord {
    int hertz;
    Micros duration;
    Micros started;
    friend bool operator==(const ToneRecord&, const ToneRecord&) = default;
};

// A front end driven by a script. Time is virtual and passes only while the system
// waits, so tests are exact and instant.
class ScriptedFrontend : public Frontend {
public:
    explicit ScriptedFrontend(LocalTime start = {2024, 3, 5, 9, 5, 30});

    // Keys typed ahead: already in the keyboard before the system next looks. In texts,
    // '\n' stands for Enter.
    void type(std::string_view text);
    void type(Key key);
    // A key typed ahead that has no code page 437 character, as a front end refuses it.
    void type_refused();
    // A mouse button or a finger down on a cell, ahead as typed keys are, or during the
    // next wait.
    void press(Position cell);
    void press_during_wait(Position cell, Micros after = Micros{0});
    // Keys pressed during the next wait, `after` into it: only a wait receives them, and
    // keys scripted behind them wait their turn.
    void press_during_wait(std::string_view text, Micros after = Micros{0});
    void press_during_wait(Key key, Micros after = Micros{0});
    // After the scripted keys the input ends, as when a terminal hangs up.
    void close_input() { m_closed = true; }
    // Each reading of the wall clock moves virtual time on by this much after it, so two
    // readings in a row can fall on either side of a minute's turn.
    void advance_per_clock_reading(Micros step) { m_reading_step = step; }
    // Virtual time past which a run stops as a loop that no key ends (ten hours, longer
    // than any screen's waits), for runs whose typing takes longer.
    void set_time_limit(Micros limit) { m_time_limit = limit; }

    Micros monotonic_now() override { return m_now; }
    LocalTime local_time() override;

    const std::vector<ToneRecord>& tones() const { return m_tones; }
    std::vector<int> tone_hertz() const;
    std::optional<Position> cursor() const { return m_cursor; }
    // The line that was being read at the last picture.
    const std::optional<LineRead>& line() const { return line_read(); }
    std::size_t keys_left() const { return m_script.size(); }
    Micros now() const { return m_now; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override;
    Input read_key(Micros deadline) override;
    // Time passes; a key pressed during a wait waits for a wait that takes keys.
    Input pause(Micros deadline) override;
    void sound(int hertz, Micros duration) override;
    void close() noexcept override {}

private:
    struct ScriptedKey {
        Key key;
        bool on_wait;
        Micros delay;
        bool refused = false;
        std::optional<Position> press{};
    };

    std::deque<ScriptedKey> m_script;
    std::time_t m_start;          // the wall clock at virtual time 0: its second
    Micros m_start_microseconds;  // and how far into it
    Micros m_now{0};
    std::vector<ToneRecord> m_tones;
    std::optional<Position> m_cursor;
    Micros m_reading_step{0};
    Micros m_time_limit = std::chrono::hours(10);
    bool m_closed = false;
};

// One run of the system on a keyboard and screen that outlive it, as when a test starts the
// system again after its end: the end is this run's, and the front end under it goes on.
class OneRun final : public Frontend {
public:
    explicit OneRun(Frontend& under) : m_under(under) {}

    Micros monotonic_now() override { return m_under.monotonic_now(); }
    LocalTime local_time() override { return m_under.local_time(); }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        m_under.present(grid, changes, cursor);
    }
    Input read_key(Micros deadline) override { return m_under.next_key(deadline); }
    Input pause(Micros deadline) override { return m_under.pass_time(deadline); }
    void sound(int hertz, Micros duration) override { m_under.start_tone(hertz, duration); }
    void close() noexcept override {}

private:
    Frontend& m_under;
};

Key key_of(char c);

}  // namespace brix::testing
