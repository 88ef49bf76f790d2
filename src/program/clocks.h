#pragma once

#include "console/frontend.h"

namespace brix {

// CLOCK_MONOTONIC in microseconds: the console's clock for waits and tones.
Micros monotonic_clock();

// The system's wall clock in local time.
LocalTime local_time_now();

}  // namespace brix
