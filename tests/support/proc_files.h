#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// Reading a process's files in /proc, for the tests and the benchmarks alike. Header-only,
// since the benchmarks build without the tests' libraries.
namespace brix::testing {

// Stands for the reading process itself.
inline constexpr pid_t kThisProcess = 0;

inline std::string proc_path(pid_t pid, std::string_view file) {
    return "/proc/" + (pid == kThisProcess ? std::string("self") : std::to_string(pid)) + "/" +
           std::string(file);
}

// The whole text of an open file, which it closes; no value where a read fails. Read with
// the system's own calls: a process's file fails to read once the process has gone (ESRCH),
// which the standard streams turn into an exception, also with their exceptions off.
inline std::optional<std::string> read_all(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            close(fd);
            if (got < 0) return std::nullopt;
            return text;
        }
    }
}

// The whole text of a file; no value when it cannot be read (the process has gone, or this
// one may not look).
inline std::optional<std::string> proc_file(pid_t pid, std::string_view file) {
    const int fd = open(proc_path(pid, file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return read_all(fd);
}

// What follows `label` on the line that starts with it, blanks before it taken off: status
// ("VmRSS:", "Threads:", "Uid:"), limits ("Max core file size").
inline std::optional<std::string> proc_field(pid_t pid, std::string_view file,
                                             std::string_view label) {
    std::istringstream in(proc_file(pid, file).value_or(""));
    for (std::string line; std::getline(in, line);) {
        if (!line.starts_with(label)) continue;
        const std::size_t value = line.find_first_not_of(" \t", label.size());
        return value == std::string::npos ? std::string() : line.substr(value);
    }
    return std::nullopt;
}

// A figure of status in KB (VmRSS the resident size now, VmHWM the largest so far), or a
// count (Threads).
inline std::optional<long> status_number(pid_t pid, std::string_view label) {
    const std::optional<std::string> value = proc_field(pid, "status", std::string(label) + ":");
    if (!value || value->empty()) return std::nullopt;
    return std::stol(*value);
}

// A figure of smaps_rollup in KB, summed over every mapping ("Pss", "Private_Clean").
inline std::optional<long> smaps_number(pid_t pid, std::string_view label) {
    const std::optional<std::string> value =
        proc_field(pid, "smaps_rollup", std::string(label) + ":");
    if (!value || value->empty()) return std::nullopt;
    return std::stol(*value);
}

// The pages of the process that no other process shares, clean and dirty: what one more
// session costs a host that serves many.
inline std::optional<long> private_kb(pid_t pid) {
    const std::optional<long> clean = smaps_number(pid, "Private_Clean");
    const std::optional<long> dirty = smaps_number(pid, "Private_Dirty");
    if (!clean || !dirty) return std::nullopt;
    return *clean + *dirty;
}

// The state letter of stat ('R' running, 'S' asleep, 'T' stopped, ...); '?' when unknown.
// The name before it may hold blanks and parentheses: the state follows the last ')'.
inline char process_state(pid_t pid) {
    const std::string line = proc_file(pid, "stat").value_or("");
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// The process's threads, each as its path in the process's folder, "task/ID".
inline std::vector<std::string> task_folders(pid_t pid) {
    std::vector<std::string> folders;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator(proc_path(pid, "task"), error)) {
        folders.push_back("task/" + task.path().filename().string());
    }
    return folders;
}

// Processor time the whole process has used so far, user and system (utime and stime of
// stat), every thread's that has ever run in it: in clock ticks, 10 ms here.
inline std::optional<double> stat_cpu_seconds(pid_t pid) {
    const std::optional<std::string> line = proc_file(pid, "stat");
    if (!line) return std::nullopt;
    std::istringstream fields(line->substr(line->rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Processor time all the process's threads have used so far, from the scheduler's own
// count in nanoseconds; a thread that has ended takes its share with it.
inline std::optional<double> cpu_seconds(pid_t pid) {
    double nanoseconds = 0;
    bool any = false;
    for (const std::string& task : task_folders(pid)) {
        std::istringstream schedstat(proc_file(pid, task + "/schedstat").value_or(""));
        double thread_nanoseconds = 0;
        if (!(schedstat >> thread_nanoseconds)) continue;
        nanoseconds += thread_nanoseconds;
        any = true;
    }
    if (any) return nanoseconds / 1e9;
    return stat_cpu_seconds(pid);
}

// How often the process's threads have gone to sleep of their own accord so far: every
// wait that sleeps is one, so over a span this counts the process's wake-ups.
inline long voluntary_switches(pid_t pid) {
    long switches = 0;
    for (const std::string& task : task_folders(pid)) {
        const std::optional<std::string> count =
            proc_field(pid, task + "/status", "voluntary_ctxt_switches:");
        if (count && !count->empty()) switches += std::stol(*count);
    }
    return switches;
}

}  // namespace brix::testing
