#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "e2e/pty_session.h"

namespace brix::e2e {

inline constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// `size` bytes that look random, the same for the same seed, none of them Ctrl+C, Enter, a line
// feed or Ctrl+Z: a flood that no key of it can end, at a prompt.
std::string random_flood(std::size_t size, std::uint32_t seed);

// What the program's private memory was while a flood was sent and taken.
struct FloodFigures {
    long start_kb = 0;       // before the first byte
    long peak_kb = 0;        // the most, sampled throughout
    long end_kb = 0;         // once it waits again
    double cpu_seconds = 0;  // the processor time the flood cost
    bool taken = false;      // every byte was taken and the program waits for input again
};

// Sends `bytes` as fast as the program takes them, reading its output meanwhile, sampling
// its private memory all along, until it has taken them all and waits for input
// again, or until `limit` has passed.
FloodFigures flood(PtySession& session, std::string_view bytes, Millis limit);

}  // namespace brix::e2e
