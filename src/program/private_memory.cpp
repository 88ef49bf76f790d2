#include "program/private_memory.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace brix {

bool keep_memory_private() {
    // Not dumpable covers both; a core limit of 0 keeps it so even if a library turns
    // dumping back on.
    const rlimit no_core{0, 0};
    return setrlimit(RLIMIT_CORE, &no_core) == 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace brix
