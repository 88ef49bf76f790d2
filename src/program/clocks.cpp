#include "program/clocks.h"

#include <cstdint>
#include <ctime>

namespace brix {

Micros monotonic_clock() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return Micros{static_cast<std::int64_t>(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000};
}

LocalTime local_time_now() {
    // Not time(): it reads a clock that can lag the turn of a second by a scheduler tick.
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const std::time_t now = wall.tv_sec;
    std::tm parts{};
    localtime_r(&now, &parts);
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            static_cast<int>(wall.tv_nsec / 1000)};
}

}  // namespace brix
