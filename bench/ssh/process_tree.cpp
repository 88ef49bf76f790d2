/*
 * Turns /proc into plain values for measuring a server's sessions. `process_table` reads all
 * processes once, and `subtree` and `connections` work on that table alone, so several questions
 * can be asked of one reading. Memory, processor time and mapped libraries are read live by pid
 * instead, when a process from the table may already have ended; such a process is left out or
 * gives an empty answer rather than an error.
 */
#include "ssh/process_tree.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "support/proc_files.h"

namespace brix::bench {

using testing::cpu_seconds;
using testing::proc_file;
using testing::smaps_number;
using testing::stat_cpu_seconds;
using testing::status_number;
using testing::voluntary_switches;

std::vector<ProcessEntry> process_table() {
    std::vector<ProcessEntry> table;
    std::error_code error;
    // With the error code, a /proc that cannot be opened gives an empty table instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string folder = entry.path().filename().string();
        if (folder.empty() || !std::all_of(folder.begin(), folder.end(),
                                           [](unsigned char c) { return std::isdigit(c) != 0; })) {
            continue;
        }
        const pid_t pid = std::stoi(folder);
        // "PID (NAME) STATE PARENT ...": the name may hold blanks and parentheses.
        const std::string stat = proc_file(pid, "stat").value_or("");
        // The first "(" and the last ")" bound the name: "812 (a) b) S 1" gives the name "a) b",
        // state S and parent 1. A process that ended since the folder was listed has an empty text
        // here and is skipped.
        const std::size_t open = stat.find('(');
        const std::size_t close = stat.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        std::istringstream rest(stat.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (!(rest >> state >> parent)) continue;
        table.push_back({pid, parent, stat.substr(open + 1, close - open - 1)});
    }
    return table;
}

// The root comes first, then its children, then theirs. A root missing from the table gives an
// empty result, even if children of it are listed.
std::vector<ProcessEntry> subtree(const std::vector<ProcessEntry>& table, pid_t root) {
    std::vector<ProcessEntry> found;
    for (const ProcessEntry& p : table) {
        if (p.pid == root) found.push_back(p);
    }
    // Breadth first: each process found brings its children.
    for (std::size_t i = 0; i < found.size(); ++i) {
        // Copied, not referenced: the push_back below may move the storage of `found`. The outer
        // loop goes by index for the same reason, and its bound grows as children are added.
        const pid_t parent = found[i].pid;
        for (const ProcessEntry& p : table) {
            if (p.parent == parent) found.push_back(p);
        }
    }
    return found;
}

// Each direct child of the listener is taken as one connection, and the listener itself belongs to
// none. Names must match exactly, and whatever is neither sshd nor bwrap counts as a program, so a
// connection still logging in may have no programs.
std::vector<Connection> connections(const std::vector<ProcessEntry>& table, pid_t listener) {
    std::vector<Connection> served;
    for (const ProcessEntry& child : table) {
        if (child.parent != listener) continue;
        Connection connection;
        for (const ProcessEntry& p : subtree(table, child.pid)) {
            (p.name == "sshd"    ? connection.sshd
             : p.name == "bwrap" ? connection.sandbox
                                 : connection.programs)
                .push_back(p.pid);
        }
        served.push_back(std::move(connection));
    }
    return served;
}

std::optional<Memory> memory_of(pid_t pid) {
    const std::optional<long> clean = smaps_number(pid, "Private_Clean");
    const std::optional<long> dirty = smaps_number(pid, "Private_Dirty");
    const std::optional<long> pss = smaps_number(pid, "Pss");
    const std::optional<long> page_tables = status_number(pid, "VmPTE");
    // All four or nothing, so that a process ending between these reads does not give a sum with
    // parts missing.
    if (!clean || !dirty || !pss || !page_tables) return std::nullopt;
    return Memory{*clean, *dirty, *pss, *page_tables};
}

Memory& Memory::operator+=(const Memory& other) {
    private_clean += other.private_clean;
    private_dirty += other.private_dirty;
    pss += other.pss;
    page_tables += other.page_tables;
    return *this;
}

CpuReading read_cpu(const std::vector<pid_t>& pids) {
    CpuReading reading;
    for (const pid_t pid : pids) {
        const std::optional<double> scheduler = cpu_seconds(pid);
        const std::optional<double> ticks = stat_cpu_seconds(pid);
        // A pid without both times gets no entry, rather than zeros that `cpu_between` would take
        // for a real reading.
        if (scheduler && ticks) reading[pid] = {*scheduler, *ticks, voluntary_switches(pid)};
    }
    return reading;
}

CpuTimes cpu_between(const CpuReading& before, const CpuReading& after) {
    CpuTimes used;
    for (const auto& [pid, then] : before) {
        const auto now = after.find(pid);
        // A process gone by the second reading adds nothing, not even what it used before it
        // ended. With 10 at 2.0 s and 11 at 1.0 s before, and only 10 at 2.5 s after, the sum is
        // 0.5 s.
        if (now == after.end()) continue;
        used.scheduler += now->second.scheduler - then.scheduler;
        used.ticks += now->second.ticks - then.ticks;
        used.wakeups += now->second.wakeups - then.wakeups;
    }
    return used;
}

bool maps_library(pid_t pid, std::string_view name) {
    std::istringstream maps(proc_file(pid, "maps").value_or(""));
    for (std::string line; std::getline(maps, line);) {
        // The search starts at the last slash, so only the file name can match: "libSDL2" is found
        // in /usr/lib/libSDL2-2.0.so.0 but not in /opt/libSDL2/other.so. Mappings without a path
        // have no slash and are passed over.
        const std::size_t slash = line.rfind('/');
        if (slash != std::string::npos && line.find(name, slash) != std::string::npos) return true;
    }
    return false;
}

}  // namespace brix::bench
