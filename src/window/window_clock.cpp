#include "window/window_clock.h"

#include <climits>
#include <optional>

#include "program/clocks.h"

namespace brix {

Micros SystemWindowClock::now() {
    return monotonic_clock();
}

bool SystemWindowClock::wait_for_event(SDL_Event& event, Micros wake) {
    // SDL's longest wait, in whole milliseconds; a later deadline is waited for again.
    constexpr Micros kLongestWait{std::int64_t{INT_MAX} * 1000};
    const std::optional<Micros> left = time_to_wait(wake, now(), kLongestWait);
    if (!left) return SDL_WaitEvent(&event) == 1;
    if (*left == Micros{0}) return SDL_PollEvent(&event) == 1;
    // Rounded up, so that a wait never ends just short of its deadline.
    const auto milliseconds = static_cast<int>((left->count() + 999) / 1000);
    return SDL_WaitEventTimeout(&event, milliseconds) == 1;
}

}  // namespace brix
