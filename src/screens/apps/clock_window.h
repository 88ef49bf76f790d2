#pragma once

#include <string>
#include <string_view>

#include "navigation/navigation.h"

namespace brix {

// The running time and date, redrawn without pause until the key with code 1 arrives;
// then one command: "b" goes back to the desktop, anything else ends the Clock.
struct ClockWindow {
    static Next run(Navigator& nav);
};

// The date row of a date text mm-dd-yyyy: the month as "01" to "12" (nothing for any other
// value), then the day and the year, each without leading zeros between two blanks.
std::string clock_date_row(std::string_view date_text);

}  // namespace brix
