#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace brix::testing {

// Where `secret` stands in the memory of a running process that it could write: as a
// string, or with its characters 2, 4 or 8 bytes apart as arrays of keys or wide characters
// keep them. Read through /proc: only the pages that are in memory or swapped out,
// since the sanitizers reserve far more than they touch. Empty when nowhere. Reading
// another process's memory needs the right to trace it; false in `readable` when that
// was refused.
std::string where_in_memory(pid_t pid, std::string_view secret, bool& readable);

}  // namespace brix::testing
