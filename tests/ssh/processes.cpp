#include "ssh/processes.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>

#include "support/child_process.h"
#include "support/proc_files.h"

namespace brix::ssh {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::milliseconds;

// The parent and the command name of every process there is.
struct ProcessEntry {
    pid_t parent = 0;
    std::string name;
};

std::map<pid_t, ProcessEntry> process_table() {
    std::map<pid_t, ProcessEntry> table;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string file = entry.path().filename();
        // /proc also holds folders and files that are no processes; only names made of digits
        // alone are pids.
        if (file.find_first_not_of("0123456789") != std::string::npos) continue;
        const pid_t pid = std::stoi(file);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const std::string stat = testing::proc_file(pid, "stat").value_or("");
        const std::size_t open = stat.find('(');
        // The last closing parenthesis ends the name: in "42 (a) b) S 7" the name is "a) b", the
        // state S and the parent 7.
        const std::size_t close = stat.rfind(')');
        // A process may end between the listing and the read of its file. Its text is then empty,
        // and it is left out instead of failing the whole table.
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        ProcessEntry process;
        if (rest >> state >> process.parent) {
            process.name = stat.substr(open + 1, close - open - 1);
            table.emplace(pid, std::move(process));
        }
    }
    return table;
}

// A port on 127.0.0.1 that nothing holds now, as the system hands one out to a socket bound
// to none, which the next such socket is unlikely to be given again.
int free_port() {
    const int socket_fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_fd < 0) throw std::runtime_error("no socket to find a free port with");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* any = reinterpret_cast<sockaddr*>(&address);
    const bool bound =
        bind(socket_fd, any, length) == 0 && getsockname(socket_fd, any, &length) == 0;
    close(socket_fd);
    if (!bound) throw std::runtime_error("no free port on 127.0.0.1");
    return ntohs(address.sin_port);
}

// Starts from the parent of `pid`, so a process is not its own descendant. With 30 below 20 below
// 10, the walk from 30 sees 20, then 10, and answers true for ancestor 10. A parent missing from
// the table ends the walk with false.
bool reaches(const std::map<pid_t, ProcessEntry>& table, pid_t pid, pid_t ancestor) {
    // A chain of parents ends at the first process, whose parent is 0.
    for (auto at = table.find(pid); at != table.end(); at = table.find(at->second.parent)) {
        if (at->second.parent == ancestor) return true;
    }
    return false;
}

}  // namespace

std::vector<pid_t> descendants(pid_t ancestor) {
    // One table serves all the walks, so every process is judged by the same snapshot.
    const std::map<pid_t, ProcessEntry> table = process_table();
    std::vector<pid_t> found;
    for (const auto& [pid, process] : table) {
        if (reaches(table, pid, ancestor)) found.push_back(pid);
    }
    return found;
}

std::vector<pid_t> descendants_named(pid_t ancestor, std::string_view name) {
    const std::map<pid_t, ProcessEntry> table = process_table();
    std::vector<pid_t> found;
    for (const auto& [pid, process] : table) {
        if (process.name == name && reaches(table, pid, ancestor)) found.push_back(pid);
    }
    return found;
}

bool gone(pid_t pid) {
    const char state = testing::process_state(pid);
    // A zombie counts as gone: it runs no more, though its pid stays taken until its parent
    // collects it. stop() relies on this for processes that it cannot wait for itself.
    return state == '?' || state == 'Z';
}

bool listening(int port) {
    // "sl local_address rem_address st ...", the address and port in hex, LISTEN as 0A;
    // one on every address (0.0.0.0) listens on 127.0.0.1 too.
    char loopback[32];
    char any[32];
    std::snprintf(loopback, sizeof loopback, "0100007F:%04X", static_cast<unsigned>(port));
    std::snprintf(any, sizeof any, "00000000:%04X", static_cast<unsigned>(port));
    std::ifstream table("/proc/net/tcp");
    std::string line;
    // The first line holds the column titles.
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot;
        std::string local;
        std::string remote;
        std::string state;
        fields >> slot >> local >> remote >> state;
        if (state == "0A" && (local == loopback || local == any)) return true;
    }
    return false;
}

std::string file_text(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

BackgroundProgram::BackgroundProgram(const std::function<Listener(int port)>& listener,
                                     std::string log)
    : m_log(std::move(log)) {
    // Each start that lost its port to another program, strerror(EADDRINUSE) in its log.
    constexpr int kStarts = 5;
    for (int start = 1;; ++start) {
        m_port = free_port();
        Listener program = listener(m_port);
        testing::Command command;
        command.arguments = program.arguments;
        command.environment = std::move(program.environment);
        command.log = m_log;
        command.death_signal = SIGKILL;
        m_pid = testing::start(command);
        try {
            wait_until_listening(program.arguments[0]);
            return;
        } catch (const EndedEarly&) {
            if (start == kStarts ||
                this->log().find("Address already in use") == std::string::npos) {
                throw;
            }
        }
    }
}

void BackgroundProgram::wait_until_listening(const std::string& program) {
    const auto until = Clock::now() + Millis{10000};
    while (!listening(m_port)) {
        if (const std::optional<int> status = testing::wait_for(m_pid, Millis{0})) {
            m_pid = -1;
            throw EndedEarly(program + " ended before it listened on port " +
                                 std::to_string(m_port) + ":\n" + this->log(),
                             *status);
        }
        if (Clock::now() >= until) {
            stop();
            throw std::runtime_error(program + " did not listen on port " + std::to_string(m_port) +
                                     " within 10 s:\n" + this->log());
        }
        std::this_thread::sleep_for(Millis{2});
    }
}

BackgroundProgram::~BackgroundProgram() {
    stop();
}

void BackgroundProgram::stop() {
    if (m_pid <= 0) return;
    // Listed before the first kill: once the program has gone, what was below it has
    // another parent. The program first, so that nothing new starts below it meanwhile.
    const std::vector<pid_t> below = descendants(m_pid);
    kill(m_pid, SIGKILL);
    for (const pid_t pid : below) kill(pid, SIGKILL);
    testing::wait_for(m_pid);
    m_pid = -1;
    const auto until = Clock::now() + Millis{5000};
    for (const pid_t pid : below) {
        while (!gone(pid) && Clock::now() < until) std::this_thread::sleep_for(Millis{1});
    }
}

std::string BackgroundProgram::log() const {
    return file_text(m_log);
}

}  // namespace brix::ssh
