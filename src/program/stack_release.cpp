#include "program/stack_release.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace brix {
namespace {

// Over twice as deep as the start-up is seen to reach. Below the stack's own mapping the
// kernel keeps a gap (1 MB unless the host is told otherwise) where it maps nothing, so the
// range never reaches another mapping: madvise answers ENOMEM for the part that is not
// mapped and gives back the rest.
constexpr std::uintptr_t kReleasedDepth = std::uintptr_t{256} * 1024;

}  // namespace

[[gnu::noinline]] void release_stack_below_caller() {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // This frame, the return address into the caller above it, and the call to madvise
    // below it lie within a page of `here`: the range ends a whole page lower.
    const char here = 0;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(&here) & ~(page - 1)) - page;
    // Nothing is lost where it fails: the pages stay as they were.
    // NOLINTNEXTLINE(performance-no-int-to-ptr): pages of the stack, below every object
    madvise(reinterpret_cast<void*>(end - kReleasedDepth), kReleasedDepth, MADV_DONTNEED);
}

}  // namespace brix
