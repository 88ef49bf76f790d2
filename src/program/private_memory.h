#pragma once

namespace brix {

// A password typed at the login is in the process's memory for a while: it must never be
// written to a core file, nor be readable by another process of the same user through
// ptrace or /proc. False, with errno set, when the process cannot be made so.
bool keep_memory_private();

}  // namespace brix
