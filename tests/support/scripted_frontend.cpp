#include "support/scripted_frontend.h"

#include <chrono>
#include <ctime>

namespace brix::testing {
namespace {

// Long enough for any screen's waits; a run past it is a loop that no key ends.
constexpr Micros kVirtualTimeLimit = std::chrono::hours(10);

}  // namespace

Key key_of(char c) {
    return c == '\n' ? keys::kEnter : Key::character(static_cast<std::uint8_t>(c));
}

ScriptedFrontend::ScriptedFrontend(LocalTime start) : m_start(start) {}

void ScriptedFrontend::type(std::string_view text) {
    for (char c : text) type(key_of(c));
}

void ScriptedFrontend::type(Key key) {
    m_script.push_back({key, false, Micros{0}});
}

void ScriptedFrontend::type_refused() {
    m_script.push_back({{}, false, Micros{0}, true});
}

void ScriptedFrontend::press_during_wait(std::string_view text, Micros after) {
    for (char c : text) {
        press_during_wait(key_of(c), after);
        after = Micros{0};
    }
}

void ScriptedFrontend::press_during_wait(Key key, Micros after) {
    m_script.push_back({key, true, after});
}

void ScriptedFrontend::present(const Grid&, std::optional<Position> cursor) {
    m_cursor = cursor;
}

Input ScriptedFrontend::next_key(Micros deadline) {
    if (m_script.empty()) {
        if (m_closed) return Input::closed();
        if (deadline == kNoDeadline) throw ScriptExhausted{};
        if (deadline > m_now) m_now = deadline;
        if (m_now > kVirtualTimeLimit) throw ScriptExhausted{};
        return Input::timeout();
    }
    ScriptedKey& next = m_script.front();
    if (next.on_wait) {
        if (deadline <= m_now) return Input::timeout();
        const Micros arrival = m_now + next.delay;
        if (deadline != kNoDeadline && arrival > deadline) {
            next.delay -= deadline - m_now;
            m_now = deadline;
            return Input::timeout();
        }
        m_now = arrival;
    }
    const ScriptedKey key = next;
    m_script.pop_front();
    return key.refused ? Input::refused() : Input::of(key.key);
}

LocalTime ScriptedFrontend::local_time() {
    std::tm start{};
    start.tm_year = m_start.year - 1900;
    start.tm_mon = m_start.month - 1;
    start.tm_mday = m_start.day;
    start.tm_hour = m_start.hour;
    start.tm_min = m_start.minute;
    start.tm_sec = m_start.second;
    // From the whole second the clock started in, so that its sub-second part carries on.
    const Micros since_start_second = Micros{m_start.microsecond} + m_now;
    const std::time_t then =
        timegm(&start) +
        std::chrono::duration_cast<std::chrono::seconds>(since_start_second).count();
    std::tm now{};
    gmtime_r(&then, &now);
    m_now += m_reading_step;
    return {now.tm_year + 1900,
            now.tm_mon + 1,
            now.tm_mday,
            now.tm_hour,
            now.tm_min,
            now.tm_sec,
            static_cast<int>((since_start_second % std::chrono::seconds(1)).count())};
}

void ScriptedFrontend::start_tone(int hertz, Micros duration) {
    m_tones.push_back({hertz, duration, m_now});
}

std::vector<int> ScriptedFrontend::tone_hertz() const {
    std::vector<int> hertz;
    for (const ToneRecord& t : m_tones) hertz.push_back(t.hertz);
    return hertz;
}

}  // namespace brix::testing
