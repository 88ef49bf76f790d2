#pragma once

#include <cstdint>
#include <span>

namespace brix::fuzz {

// One read_line on a console of its own, checked against the reading rules as written
// here apart from the console's: the first byte picks where the line is read, in which
// colour and with which prompt, the rest are the keys (see key_script.h). The result,
// every "Redo from start", the echo of the last line, the beeps, "*Break*" and the keys
// left over must all be as the rules say. A broken rule is reported through violated().
void run_line_reading_on(std::span<const std::uint8_t> bytes);

}  // namespace brix::fuzz
