#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The processes of a run read from /proc: who is below whom, and what each has used of the
// processor and of memory.
namespace brix::bench {

struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    std::string name;  // the short name of stat
};

// Every process on the machine at this moment.
std::vector<ProcessEntry> process_table();

// `root` and every process below it, from `table`.
std::vector<ProcessEntry> subtree(const std::vector<ProcessEntry>& table, pid_t root);

// What an sshd listener serves: for each connection, its own sshd processes (the listener's
// child and the ones below it), apart from bubblewrap's, which hold the program's sandbox,
// and from the programs they run.
struct Connection {
    std::vector<pid_t> sshd;
    std::vector<pid_t> sandbox;
    std::vector<pid_t> programs;
};
std::vector<Connection> connections(const std::vector<ProcessEntry>& table, pid_t listener);

// A process's memory in KB: from smaps_rollup, what it alone has (its private pages, clean
// and dirty) and its proportional share of all it maps; from status, its page tables,
// which the kernel keeps for it beside.
struct Memory {
    long private_clean = 0;
    long private_dirty = 0;
    long pss = 0;
    long page_tables = 0;
    long private_total() const { return private_clean + private_dirty; }
    Memory& operator+=(const Memory& other);
};
std::optional<Memory> memory_of(pid_t pid);

// Processor time used so far: the scheduler's count of every thread, in nanoseconds, and
// utime+stime of stat, in ticks; both in seconds. And the wake-ups: every thread's sleeps
// of its own accord.
struct CpuTimes {
    double scheduler = 0;
    double ticks = 0;
    long wakeups = 0;
};
using CpuReading = std::map<pid_t, CpuTimes>;
CpuReading read_cpu(const std::vector<pid_t>& pids);
// What the processes in both readings used between them.
CpuTimes cpu_between(const CpuReading& before, const CpuReading& after);

// Whether the process maps a shared library whose file name holds `name`.
bool maps_library(pid_t pid, std::string_view name);

}  // namespace brix::bench
