#pragma once

#include <sys/types.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// Reading a process's files in /proc, for the tests and the benchmarks alike. Header-only,
// since the benchmarks build without the tests' libraries.
namespace brix::testing {

// Stands for the reading process itself.
inline constexpr pid_t kThisProcess = 0;

inline std::string proc_path(pid_t pid, std::string_view file) {
    return "/proc/" + (pid == kThisProcess ? std::string("self") : std::to_string(pid)) + "/" +
           std::string(file);
}

// The whole text of a file; no value when it cannot be read (the process has gone, or this
// one may not look).
inline std::optional<std::string> proc_file(pid_t pid, std::string_view file) {
    std::ifstream in(proc_path(pid, file));
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// What follows `label` on the line that starts with it, blanks before it taken off: status
// ("VmRSS:", "Threads:", "Uid:"), limits ("Max core file size").
inline std::optional<std::string> proc_field(pid_t pid, std::string_view file,
                                             std::string_view label) {
    std::ifstream in(proc_path(pid, file));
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

// The state letter of stat ('R' running, 'S' asleep, 'T' stopped, ...); '?' when unknown.
// The name before it may hold blanks and parentheses: the state follows the last ')'.
inline char process_state(pid_t pid) {
    const std::string line = proc_file(pid, "stat").value_or("");
    const std::size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace brix::testing
