/*
 * Parses the idle limit strictly, and judges a silent reader from two times alone: when the
 * pending request was sent and when the last answer came.
 */
#include "terminal/session_limits.h"

#include <charconv>
#include <cstring>
#include <system_error>

namespace brix {

std::optional<int> idle_minutes(const char* text) {
    if (text == nullptr) return std::nullopt;
    const char* end = text + std::strlen(text);
    int minutes = 0;
    const auto [stop, error] = std::from_chars(text, end, minutes);
    // Text such as "15m" leaves stop short of end, "-5" parses but is not positive, and a number
    // too large for int sets error.
    if (error != std::errc{} || stop != end || minutes <= 0) return std::nullopt;
    return minutes;
}

std::string_view ReaderWatch::request_with_output(Micros now) {
    if (m_asked_at || (m_answered_at && now - *m_answered_at < kAskEvery)) return {};
    m_asked_at = now;
    return kStatusRequest;
}

void ReaderWatch::answered(Micros now) {
    m_asked_at.reset();
    m_answered_at = now;
}

std::optional<Micros> ReaderWatch::deadline() const {
    if (!m_asked_at || !m_answered_at) return std::nullopt;
    return *m_asked_at + kOutputStallLimit;
}

bool ReaderWatch::gone(Micros now) const {
    const std::optional<Micros> at = deadline();
    return at && now >= *at;
}

}  // namespace brix
