#pragma once

#include <cstdint>
#include <span>

namespace brix::fuzz {

// The whole system from the top level, the bytes its keys and their timing (see
// key_script.h), every rule checked on the way: each picture stays inside its grid, the
// stack within its bound, a guest sees none of the members' windows, and the system ends
// only in its own ways. A broken rule is reported through violated().
void run_system_on(std::span<const std::uint8_t> bytes);

}  // namespace brix::fuzz
