/*
 * Plays a prepared script of keys, presses and refusals to code that reads input, on a simulated
 * clock, so that no wait takes real time. The type and press methods append to the script,
 * read_key takes entries from its front, and waits move the clock on to a key's arrival or the
 * deadline. Once the script is empty, a read without a deadline or a clock past the time limit
 * throws ScriptExhausted, which ends code that would otherwise loop for ever.
 */
#include "support/scripted_frontend.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace brix::testing {

Key key_of(char c) {
    return c == '\n' ? keys::kEnter : Key::character(static_cast<std::uint8_t>(c));
}

namespace {

// Reads the time as UTC, as gmtime_r in local_time does on the way back, so the machine's time
// zone and daylight saving never shift it. Microseconds are left out here and kept apart by the
// constructor.
std::time_t seconds_of(LocalTime time) {
    std::tm t{};
    t.tm_year = time.year - 1900;
    t.tm_mon = time.month - 1;
    t.tm_mday = time.day;
    t.tm_hour = time.hour;
    t.tm_min = time.minute;
    t.tm_sec = time.second;
    return timegm(&t);
}

}  // namespace

ScriptedFrontend::ScriptedFrontend(LocalTime start)
    : m_start(seconds_of(start)), m_start_microseconds(start.microsecond) {}

void ScriptedFrontend::type(std::string_view text) {
    for (char c : text) type(key_of(c));
}

void ScriptedFrontend::type(Key key) {
    m_script.push_back({key, false, Micros{0}});
}

void ScriptedFrontend::type_refused() {
    m_script.push_back({{}, false, Micros{0}, true});
}

void ScriptedFrontend::press(Position cell) {
    m_script.push_back({{}, false, Micros{0}, false, cell});
}

void ScriptedFrontend::press_during_wait(Position cell, Micros after) {
    m_script.push_back({{}, true, after, false, cell});
}

void ScriptedFrontend::press_during_wait(std::string_view text, Micros after) {
    for (char c : text) {
        press_during_wait(key_of(c), after);
        // Only the first character carries the delay; the rest arrive with no further delay, but
        // still only in a read that waits.
        after = Micros{0};
    }
}

void ScriptedFrontend::press_during_wait(Key key, Micros after) {
    m_script.push_back({key, true, after});
}

void ScriptedFrontend::show(const Grid&, const GridChanges&, std::optional<Position> cursor) {
    m_cursor = cursor;
}

Input ScriptedFrontend::read_key(Micros deadline) {
    if (m_script.empty()) {
        if (m_closed) return Input::closed();
        if (deadline == kNoDeadline) throw ScriptExhausted{};
        if (deadline > m_now) m_now = deadline;
        if (m_now > m_time_limit) throw ScriptExhausted{};
        return Input::timeout();
    }
    ScriptedKey& next = m_script.front();
    if (next.on_wait) {
        // A read whose deadline is not ahead only polls: the key stays in the script for one that
        // really waits.
        if (deadline <= m_now) return Input::timeout();
        const Micros arrival = m_now + next.delay;
        if (deadline != kNoDeadline && arrival > deadline) {
            // The time waited counts towards the delay: a key due after 500 ms, read with a
            // deadline 200 ms ahead, times out and is then due after 300 ms.
            next.delay -= deadline - m_now;
            m_now = deadline;
            return Input::timeout();
        }
        m_now = arrival;
    }
    // Copied, since pop_front destroys the entry that `next` refers to.
    const ScriptedKey key = next;
    m_script.pop_front();
    if (key.press) return Input::press(*key.press);
    return key.refused ? Input::refused() : Input::of(key.key);
}

// Leaves the script untouched: keys due meanwhile wait for the next read_key. A deadline already
// past does not turn the clock back.
Input ScriptedFrontend::pause(Micros deadline) {
    if (m_script.empty() && m_closed) return Input::closed();
    m_now = std::max(m_now, deadline);
    if (m_now > m_time_limit) throw ScriptExhausted{};
    return Input::timeout();
}

LocalTime ScriptedFrontend::local_time() {
    // From the whole second the clock started in, so that its sub-second part carries on.
    const Micros since_start_second = m_start_microseconds + m_now;
    // Whole seconds carry over: a start at 0.7 s with 0.5 s gone makes 1.2 s, so one second is
    // added here and 0.2 s is returned as microseconds.
    const std::time_t then =
        m_start + std::chrono::duration_cast<std::chrono::seconds>(since_start_second).count();
    std::tm now{};
    gmtime_r(&then, &now);
    // Moves the clock only after this reading's time is fixed, so the step shows from the next
    // reading on.
    m_now += m_reading_step;
    return {now.tm_year + 1900,
            now.tm_mon + 1,
            now.tm_mday,
            now.tm_hour,
            now.tm_min,
            now.tm_sec,
            static_cast<int>((since_start_second % std::chrono::seconds(1)).count())};
}

// Notes the tone with the time it began and returns at once; its duration does not move the clock.
void ScriptedFrontend::sound(int hertz, Micros duration) {
    m_tones.push_back({hertz, duration, m_now});
}

std::vector<int> ScriptedFrontend::tone_hertz() const {
    std::vector<int> hertz;
    for (const ToneRecord& t : m_tones) hertz.push_back(t.hertz);
    return hertz;
}

}  // namespace brix::testing
