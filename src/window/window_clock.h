#pragma once

#include <SDL.h>

#include "console/frontend.h"

namespace brix {

// The window's time: what time it is, and the wait for SDL's next event until a time. The
// program's is the system's monotonic clock with SDL's own waits; a test's may move on at
// once to each time the window waits for, so that a blink takes no real time.
class WindowClock {
public:
    WindowClock() = default;
    WindowClock(const WindowClock&) = delete;
    WindowClock& operator=(const WindowClock&) = delete;
    virtual ~WindowClock() = default;

    virtual Micros now() = 0;
    // Waits for SDL's next event until `wake` at most (kNoDeadline: however long it takes);
    // false when none came.
    virtual bool wait_for_event(SDL_Event& event, Micros wake) = 0;
};

// CLOCK_MONOTONIC, and SDL's waits.
class SystemWindowClock final : public WindowClock {
public:
    Micros now() override;
    bool wait_for_event(SDL_Event& event, Micros wake) override;
};

}  // namespace brix
