// brix-sandbox PROGRAM: the last step into the sandbox of a public visitor's Brix. bubblewrap
// has given the visitor namespaces of their own; this sets the limits of memory and
// processes and a system call filter that allows what Brix does and nothing else, then
// runs PROGRAM in its place. A call outside the filter kills the process that made it.
#include <seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// Brix takes about 3.5 MB of address space and 20 MB at the most, while a password is
// hashed; past this a visitor's allocation fails.
constexpr rlim_t kAddressSpace = rlim_t{64} << 20;

// What Brix calls, found with strace over sessions of every kind (logins, the Clock, the
// 40-column mode, resizes, Ctrl+Z, hang-ups, floods), and what its libraries' loading
// calls before it.
constexpr std::array kAllowed{
    // Loading and starting.
    SCMP_SYS(execve), SCMP_SYS(arch_prctl), SCMP_SYS(set_tid_address), SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq), SCMP_SYS(getrandom), SCMP_SYS(getuid), SCMP_SYS(geteuid), SCMP_SYS(getgid),
    SCMP_SYS(getegid), SCMP_SYS(exit), SCMP_SYS(exit_group),
    // Memory. realloc moves a large block with mremap, and free may return pages with madvise.
    SCMP_SYS(brk), SCMP_SYS(mmap), SCMP_SYS(munmap), SCMP_SYS(mprotect), SCMP_SYS(mremap),
    SCMP_SYS(madvise), SCMP_SYS(futex),
    // The files it reads (terminfo, the time zone, libraries) and the terminal.
    SCMP_SYS(openat), SCMP_SYS(close), SCMP_SYS(read), SCMP_SYS(pread64), SCMP_SYS(write),
    SCMP_SYS(writev), SCMP_SYS(lseek), SCMP_SYS(newfstatat), SCMP_SYS(access), SCMP_SYS(fcntl),
    SCMP_SYS(dup2), SCMP_SYS(pipe2), SCMP_SYS(ppoll),
    // Where the clock has no fast path in the vDSO the library asks the kernel.
    SCMP_SYS(clock_gettime),
    // Signals: the handlers, the wake-up pipe, stopping for Ctrl+Z and ending by a signal.
    SCMP_SYS(rt_sigaction), SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigreturn), SCMP_SYS(sigaltstack),
    SCMP_SYS(restart_syscall), SCMP_SYS(getpid), SCMP_SYS(gettid)};

// The terminal's modes, its size and what waits to be read; nothing that writes into
// another's input (TIOCSTI) or changes the terminal for others.
constexpr std::array<unsigned long, 6> kTerminalRequests{TCGETS,  TCSETS,     TCSETSW,
                                                         TCSETSF, TIOCGWINSZ, FIONREAD};

bool limit(int resource, rlim_t value) {
    // Soft and hard alike, so that the process cannot raise it again.
    const rlimit both{value, value};
    return setrlimit(resource, &both) == 0;
}

bool allow(scmp_filter_ctx filter, int call, const scmp_arg_cmp& argument) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 1, argument) == 0;
}

bool load_filter() {
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filter == nullptr) return false;
    bool built = true;
    for (const int call : kAllowed) {
        built = built && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
    }
    for (const unsigned long request : kTerminalRequests) {
        built = built && allow(filter, SCMP_SYS(ioctl), SCMP_A1(SCMP_CMP_EQ, request));
    }
    // Signals and limits of its own alone; exec keeps the process ID.
    const auto self = static_cast<scmp_datum_t>(getpid());
    built = built && allow(filter, SCMP_SYS(tgkill), SCMP_A0(SCMP_CMP_EQ, self)) &&
            allow(filter, SCMP_SYS(prlimit64), SCMP_A0(SCMP_CMP_EQ, 0)) &&
            allow(filter, SCMP_SYS(prctl), SCMP_A0(SCMP_CMP_EQ, PR_SET_DUMPABLE));
    built = built && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return built;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: brix-sandbox PROGRAM\n", stderr);
        return 2;
    }
    // No process may start another: the count is the sandbox's own, of its user namespace.
    if (!limit(RLIMIT_AS, kAddressSpace) || !limit(RLIMIT_NPROC, 0)) {
        std::fprintf(stderr, "brix-sandbox: cannot set the limits: %s\n", std::strerror(errno));
        return 1;
    }
    if (!load_filter()) {
        std::fputs("brix-sandbox: cannot load the system call filter\n", stderr);
        return 1;
    }
    char* const program[] = {argv[1], nullptr};
    execv(argv[1], program);
    std::fprintf(stderr, "brix-sandbox: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 1;
}
