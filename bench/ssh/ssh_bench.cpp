// Brix served over SSH to many people at once, through the public account as brix-ssh
// makes it (bench/ssh/run.sh starts its sshd): a thousand real ssh clients, each in an
// 80x30 pseudo-terminal of its own and from an address of its own, log in as a guest and
// run the Clock. While they run: whether each shows the right second, the processor time of
// every brix and every sshd over 10 s, the memory of each session (its brix, its sandbox's
// bubblewrap and its sshd) beside dialog's (served by scripts/serve-ssh.sh on a port of
// its own), and key to echo in one more session. Prints a table of the figures.
//
// Usage: brix_ssh_bench SESSIONS DIALOG-PORT LISTENER SSH-ARGUMENT...
//   LISTENER is the account's sshd, and the ssh arguments (the destination last) reach it.
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "dialog_msgbox.h"
#include "e2e/brix_places.h"
#include "e2e/pty_session.h"
#include "ssh/fleet.h"
#include "ssh/process_tree.h"
#include "ssh/ssh_server.h"
#include "summary.h"
#include "support/proc_files.h"

namespace {

using brix::bench::Clock;
using brix::bench::Connection;
using brix::bench::CpuReading;
using brix::bench::Door;
using brix::bench::Fleet;
using brix::bench::FleetSession;
using brix::bench::Memory;
using brix::bench::ms;
using brix::bench::Opening;
using brix::bench::Place;
using brix::bench::ProcessEntry;
using brix::bench::SshServer;
using brix::bench::summarise;
using brix::bench::Summary;
using brix::e2e::Millis;
using brix::e2e::PtySession;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kDialogSessions = 100;
// Clients on their way to the login at once: well inside sshd's MaxStartups (1000), and
// few enough that the machine's other work goes on.
constexpr int kConnectingAtOnce = 48;
constexpr Clock::duration kMeasured = seconds{10};
constexpr int kEchoKeys = 300;
// The account's door lets an address have 8 connections at a time before its login (as a
// door on the Internet should), so each client comes from an address of its own: any of
// 127.0.0.0/8 reaches this machine.
constexpr int kHostsPerBlock = 250;

volatile std::sig_atomic_t stop_requested = 0;

void request_stop(int /*signal*/) {
    stop_requested = 1;
}

// Ctrl+C, a hang-up or a kill ends the run early, through the same clean-up as its end.
void take_stop_signals() {
    struct sigaction action {};
    action.sa_handler = request_stop;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
}

int wall_second() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<int>(std::chrono::floor<seconds>(wall).count() % 60);
}

Clock::time_point next_half_second() {
    const auto wall = std::chrono::system_clock::now().time_since_epoch();
    const auto into = wall - std::chrono::floor<seconds>(wall);
    const auto to_half = milliseconds{500} - std::chrono::duration_cast<milliseconds>(into);
    return Clock::now() + (to_half > milliseconds{50} ? to_half : to_half + seconds{1});
}

// Every process runs in one terminal, and each connection takes one on the server's side.
bool enough_terminals(int sessions) {
    const auto number = [](const char* name) {
        long value = 0;
        std::ifstream(std::string("/proc/sys/kernel/pty/") + name) >> value;
        return value;
    };
    const long max = number("max");
    const long in_use = number("nr");
    // A container's own instance of /dev/pts may not use the reserve that the first has.
    const long reserve = number("reserve");
    const long needed = 2L * sessions;
    if (in_use + needed <= max - reserve) return true;
    std::printf(
        "%d sessions take %ld pseudo-terminals, and %ld of at most %ld are in use (%ld kept for "
        "the host's own). Raise the limit, e.g.: echo %ld > /proc/sys/kernel/pty/max\n",
        sessions, needed, in_use, max - reserve, reserve, in_use + needed + reserve + 256);
    return false;
}

// Each session keeps its terminal's two ends open in this process.
bool enough_files(int sessions) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
    const rlim_t needed = 2 * static_cast<rlim_t>(sessions) + 64;
    if (files.rlim_cur >= needed) return true;
    std::printf("%d sessions take %llu open files; the limit is %llu (ulimit -n)\n", sessions,
                static_cast<unsigned long long>(needed),
                static_cast<unsigned long long>(files.rlim_cur));
    return false;
}

// The guest's way from the login box to the running Clock. The keys that end the waits
// after the greeting and the notice stay queued for the desktop's command line, so they
// are Home, which changes nothing there.
bool greeting_shown(const PtySession& s) {
    return s.text_at(11, 30, 13) == "Wecome Guest!";
}
bool notice_shown(const PtySession& s) {
    return s.text_at(4, 26, 34) == "Being a guest you may only go into";
}
bool at_prompt(const PtySession& s) {
    return s.cursor_row() == 2 && s.cursor_col() == 78;
}
bool desktop_prompt_shown(const PtySession& s) {
    return s.text_at(26, 64, 15) == "Time came here:" && at_prompt(s);
}
bool applications_prompt_shown(const PtySession& s) {
    return s.text_at(9, 23, 12) == "Applications" && at_prompt(s);
}
bool clock_running(const PtySession& s) {
    return s.text_at(9, 19, 34) == "Hold ALT press 1 then B to go back";
}

constexpr std::string_view kHome = "\x1b[H";
constexpr std::array<Place, 6> kGuestToClock{{
    {"login box", brix::e2e::login_box_shown, "guest\r"},
    {"guest greeting", greeting_shown, kHome, true},
    {"guest notice", notice_shown, kHome, true},
    {"guest desktop", desktop_prompt_shown, "a\r"},
    {"Applications window", applications_prompt_shown, "c\r"},
    {"Clock", clock_running, ""},
}};
constexpr std::array<Place, 1> kDialogBox{{{"message box", brix::bench::msgbox_complete, ""}}};

// What serves dialog's sessions: its message box, as the process benchmark shows it.
std::string write_dialog_program(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::string path = folder + "/dialog-session";
    std::ofstream script(path);
    script << "#!/bin/sh\nexec " << DIALOG_PROGRAM;
    for (const std::string_view argument : brix::bench::kMsgboxArguments) {
        script << " '" << argument << "'";
    }
    script << "\n";
    script.close();
    chmod(path.c_str(), 0755);
    return path;
}

// Of the sessions at the Clock: how many show a second other than the wall clock's, read
// half-way through the second.
struct SecondChecks {
    int checks = 0;
    int sessions_checked = 0;
    int wrong = 0;
};

void check_seconds(Fleet& fleet, SecondChecks& checks) {
    fleet.run_for(Clock::duration::zero());
    const int second = wall_second();
    ++checks.checks;
    for (const FleetSession* session : fleet.on_route(kGuestToClock)) {
        if (!session->arrived() || session->failed()) continue;
        ++checks.sessions_checked;
        if (brix::e2e::clock_seconds(*session->terminal) != second) ++checks.wrong;
    }
}

// The processes below a listener by name, and the listener itself among the sshd ones.
std::vector<pid_t> named(const std::vector<ProcessEntry>& table, pid_t root,
                         const std::function<bool(const std::string&)>& wanted) {
    std::vector<pid_t> pids;
    for (const ProcessEntry& p : brix::bench::subtree(table, root)) {
        if (wanted(p.name)) pids.push_back(p.pid);
    }
    return pids;
}

struct CpuFigures {
    int brix_processes = 0;
    int sshd_processes = 0;
    int client_processes = 0;
    double seconds = 0;
    brix::bench::CpuTimes brix;
    brix::bench::CpuTimes sshd;
    brix::bench::CpuTimes clients;
    Summary lag_ms;
    std::size_t bursts = 0;
};

// Processor time over the measured span, with the Clock's seconds checked each second and
// the new second's arrival timed in every session.
CpuFigures measure_cpu(Fleet& fleet, const Door& door, SecondChecks& checks) {
    const std::vector<ProcessEntry> table = brix::bench::process_table();
    const pid_t listener = door.listener;
    const std::vector<pid_t> brix =
        named(table, listener, [](const std::string& name) { return name == "brix"; });
    const std::vector<pid_t> sshd =
        named(table, listener, [](const std::string& name) { return name == "sshd"; });
    const std::vector<pid_t> clients =
        named(table, getpid(), [](const std::string& name) { return name == "ssh"; });
    CpuFigures figures;
    figures.brix_processes = static_cast<int>(brix.size());
    figures.sshd_processes = static_cast<int>(sshd.size());
    figures.client_processes = static_cast<int>(clients.size());
    const Clock::time_point start = Clock::now();
    const CpuReading brix_before = brix::bench::read_cpu(brix);
    const CpuReading sshd_before = brix::bench::read_cpu(sshd);
    const CpuReading clients_before = brix::bench::read_cpu(clients);
    const Clock::time_point end = start + kMeasured;
    for (Clock::time_point check = next_half_second(); check < end && !stop_requested;
         check += seconds{1}) {
        fleet.run_until(check);
        check_seconds(fleet, checks);
        // From the first check on, when the loop has caught up with what came while /proc
        // was read, and so finds each burst as it comes.
        fleet.time_bursts(true);
    }
    fleet.run_until(end);
    fleet.time_bursts(false);
    // Each set is read in the same order at both ends, so each spans the same time.
    figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figures.brix = brix::bench::cpu_between(brix_before, brix::bench::read_cpu(brix));
    figures.sshd = brix::bench::cpu_between(sshd_before, brix::bench::read_cpu(sshd));
    figures.clients = brix::bench::cpu_between(clients_before, brix::bench::read_cpu(clients));
    figures.lag_ms = summarise(fleet.burst_lags_ms());
    figures.bursts = fleet.burst_lags_ms().size();
    return figures;
}

// One session as its server runs it, in KB: the program's memory, and its connection's
// sshd processes' and sandbox's together.
struct SessionSample {
    pid_t program = 0;
    Memory program_memory;
    Memory sshd;
    Memory sandbox;
    int sshd_processes = 0;
    int sandbox_processes = 0;
    bool with_sdl = false;
};

Memory memory_of_all(const std::vector<pid_t>& pids) {
    Memory sum;
    for (const pid_t pid : pids) sum += brix::bench::memory_of(pid).value_or(Memory{});
    return sum;
}

std::vector<SessionSample> sample_sessions(const Door& door) {
    std::vector<SessionSample> samples;
    for (const Connection& c :
         brix::bench::connections(brix::bench::process_table(), door.listener)) {
        if (c.programs.size() != 1) continue;  // one still logging in, or one ending
        SessionSample sample;
        sample.program = c.programs.front();
        const std::optional<Memory> program = brix::bench::memory_of(sample.program);
        if (!program) continue;
        sample.program_memory = *program;
        sample.sshd = memory_of_all(c.sshd);
        sample.sandbox = memory_of_all(c.sandbox);
        sample.sshd_processes = static_cast<int>(c.sshd.size());
        sample.sandbox_processes = static_cast<int>(c.sandbox.size());
        sample.with_sdl = brix::bench::maps_library(sample.program, "libSDL2");
        samples.push_back(sample);
    }
    return samples;
}

// The medians over the sessions, and what a session takes on average of the host's memory.
struct SessionMemory {
    int sessions = 0;
    int with_sdl = 0;
    int sshd_per_session = 0;
    int sandbox_per_session = 0;
    Summary program_private;
    Summary program_pss;
    Summary sshd_private;
    Summary sshd_pss;
    Summary sandbox_private;
    Summary sandbox_pss;
    // The means of Pss and page tables: of the program, of its sandbox, of its sshd.
    double host_program_kb = 0;
    double host_sandbox_kb = 0;
    double host_sshd_kb = 0;
    double host_kb_per_session() const { return host_program_kb + host_sandbox_kb + host_sshd_kb; }
};

double host_kb(const Memory& m) {
    return static_cast<double>(m.pss + m.page_tables);
}

SessionMemory summarise_memory(const std::vector<SessionSample>& samples) {
    std::vector<double> program_private;
    std::vector<double> program_pss;
    std::vector<double> sshd_private;
    std::vector<double> sshd_pss;
    std::vector<double> sandbox_private;
    std::vector<double> sandbox_pss;
    SessionMemory figures;
    for (const SessionSample& sample : samples) {
        ++figures.sessions;
        figures.sshd_per_session = sample.sshd_processes;
        figures.sandbox_per_session = sample.sandbox_processes;
        if (sample.with_sdl) ++figures.with_sdl;
        program_private.push_back(static_cast<double>(sample.program_memory.private_total()));
        program_pss.push_back(static_cast<double>(sample.program_memory.pss));
        sshd_private.push_back(static_cast<double>(sample.sshd.private_total()));
        sshd_pss.push_back(static_cast<double>(sample.sshd.pss));
        sandbox_private.push_back(static_cast<double>(sample.sandbox.private_total()));
        sandbox_pss.push_back(static_cast<double>(sample.sandbox.pss));
        figures.host_program_kb += host_kb(sample.program_memory);
        figures.host_sandbox_kb += host_kb(sample.sandbox);
        figures.host_sshd_kb += host_kb(sample.sshd);
    }
    figures.program_private = summarise(program_private);
    figures.program_pss = summarise(program_pss);
    figures.sshd_private = summarise(sshd_private);
    figures.sshd_pss = summarise(sshd_pss);
    figures.sandbox_private = summarise(sandbox_private);
    figures.sandbox_pss = summarise(sandbox_pss);
    if (!samples.empty()) {
        const auto count = static_cast<double>(samples.size());
        figures.host_program_kb /= count;
        figures.host_sandbox_kb /= count;
        figures.host_sshd_kb /= count;
    }
    return figures;
}

struct EchoFigures {
    Summary delays_ms;
    int keys = 0;
    int unechoed = 0;
    std::optional<SessionSample> at_login;  // its brix, which has sounded no tone yet
};

// One more session, at the login's name field: "a" and the backspace key that takes it back
// by turns, each timed from its write to its echo in the field's first cell, at random
// moments of the second while the others run. Its brix is the one not among `others`.
std::optional<EchoFigures> key_to_echo(Fleet& fleet, const Door& door, int client,
                                       const std::vector<SessionSample>& others) {
    brix::e2e::SessionOptions options;
    options.arguments = door.client_arguments(client);
    PtySession s(SSH_PROGRAM, options);
    const Clock::time_point until = Clock::now() + seconds{60};
    while (!brix::e2e::login_box_shown(s)) {
        if (Clock::now() >= until || stop_requested) return std::nullopt;
        fleet.run_for(milliseconds{20});
        s.pump(Millis{0});
    }
    EchoFigures figures;
    for (const SessionSample& sample : sample_sessions(door)) {
        if (std::none_of(others.begin(), others.end(), [&](const SessionSample& other) {
                return other.program == sample.program;
            })) {
            figures.at_login = sample;
        }
    }
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> gap_ms(20, 80);
    std::vector<double> delays;
    for (int i = 0; i < kEchoKeys && !stop_requested; ++i) {
        fleet.run_for(milliseconds{gap_ms(random)});
        while (s.pump(Millis{0})) {
        }
        const bool typing = i % 2 == 0;
        const Clock::time_point sent = Clock::now();
        s.send(typing ? "a" : "\x7f");
        ++figures.keys;
        if (s.wait_until([&] { return s.text_at(7, 40, 1) == (typing ? "a" : " "); },
                         Millis{2000})) {
            delays.push_back(ms(Clock::now() - sent));
        } else {
            ++figures.unechoed;
            break;
        }
    }
    figures.delays_ms = summarise(delays);
    return figures;
}

// Every process this one started, and whatever they left behind (this process is their
// subreaper), asked to end and then made to; reaped. How many are left.
int stop_descendants() {
    const pid_t self = getpid();
    for (int round = 0; round < 100; ++round) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
        std::vector<ProcessEntry> left = brix::bench::subtree(brix::bench::process_table(), self);
        std::erase_if(left, [self](const ProcessEntry& p) { return p.pid == self; });
        if (left.empty()) return 0;
        if (round == 30 || round == 60) {
            for (const ProcessEntry& p : left) kill(p.pid, round == 30 ? SIGTERM : SIGKILL);
        }
        if (round == 99) return static_cast<int>(left.size());
        std::this_thread::sleep_for(milliseconds{100});
    }
    return 0;
}

const char* met(bool ok) {
    return ok ? "met" : "**missed**";
}

double mb(double kb) {
    return kb / 1024.0;
}

double core_percent(double used_seconds, double span_seconds) {
    return span_seconds > 0 ? 100.0 * used_seconds / span_seconds : 0;
}

std::string cpu_figure(const brix::bench::CpuTimes& used, int processes, double span) {
    char text[256];
    std::snprintf(
        text, sizeof text,
        "%d processes: %.2f %% of one core together (utime+stime: %.2f %%), %.4f %% "
        "and %.2f wake-ups a second each",
        processes, core_percent(used.scheduler, span), core_percent(used.ticks, span),
        processes > 0 ? core_percent(used.scheduler, span) / processes : 0,
        processes > 0 && span > 0 ? static_cast<double>(used.wakeups) / processes / span : 0);
    return text;
}

void print_opening(const char* what, const Opening& o) {
    std::printf(
        "| %s | %d of %d (%d refused, %d lost, %d stuck); all connected in %.1f s, all arrived "
        "in %.1f s; per session to the first picture median %.0f ms, p99 %.0f ms, max %.0f ms; "
        "to the last place median %.0f ms, max %.0f ms; a key typed again %d times |",
        what, o.arrived, o.opened, o.refused, o.lost, o.stuck, o.seconds_to_all_connected,
        o.seconds_to_all_arrived, o.connected_ms.median, o.connected_ms.p99, o.connected_ms.max,
        o.arrived_ms.median, o.arrived_ms.max, o.typed_again);
    for (const std::string& failure : o.failures) std::printf(" %s;", failure.c_str());
    std::printf("\n");
}

std::string memory_figure(const SessionMemory& m) {
    char text[384];
    std::snprintf(text, sizeof text,
                  "%d sessions; the program: private %.2f MB (max %.2f), Pss %.2f MB; its sshd "
                  "processes (%d): private %.2f MB, Pss %.2f MB; its sandbox's bwrap processes "
                  "(%d): private %.2f MB, Pss %.2f MB",
                  m.sessions, mb(m.program_private.median), mb(m.program_private.max),
                  mb(m.program_pss.median), m.sshd_per_session, mb(m.sshd_private.median),
                  mb(m.sshd_pss.median), m.sandbox_per_session, mb(m.sandbox_private.median),
                  mb(m.sandbox_pss.median));
    return text;
}

struct Run {
    int sessions = 0;
    int dialogs = 0;
    Opening brix;
    Opening dialog;
    SecondChecks checks;
    CpuFigures cpu;
    std::vector<SessionSample> brix_sessions;
    SessionMemory brix_memory;
    SessionMemory dialog_memory;
    std::optional<EchoFigures> echo;
    int lost_while_running = 0;
};

void print_run(const Run& r) {
    const bool all_in = r.brix.arrived == r.sessions && r.brix.refused + r.brix.lost == 0 &&
                        r.lost_while_running == 0;
    std::printf("\n| What | Figure | Target |\n|---|---|---|\n");
    print_opening("guests at the Clock", r.brix);
    print_opening("dialog's message box, beside them", r.dialog);
    std::printf(
        "| sessions refused or lost | %d refused, %d lost while connecting, %d lost while "
        "running | none: %s |\n",
        r.brix.refused, r.brix.lost, r.lost_while_running, met(all_in));
    const bool seconds_right = r.checks.checks > 0 && r.checks.wrong == 0 && all_in;
    std::printf(
        "| the Clock's second | %d of %d readings right (%d checks half-way through a second); "
        "a new second reached the client %.1f ms after the turn (median), p99 %.1f ms, max "
        "%.1f ms (%zu bursts) | every one right: %s |\n",
        r.checks.sessions_checked - r.checks.wrong, r.checks.sessions_checked, r.checks.checks,
        r.cpu.lag_ms.median, r.cpu.lag_ms.p99, r.cpu.lag_ms.max, r.cpu.bursts, met(seconds_right));
    if (r.echo) {
        std::printf(
            "| key to echo, one more session (%d keys) | median %.1f ms, p99 %.1f ms, max %.1f "
            "ms%s | p99 under 50 ms: %s |\n",
            r.echo->keys, r.echo->delays_ms.median, r.echo->delays_ms.p99, r.echo->delays_ms.max,
            r.echo->unechoed > 0 ? ", a key never echoed" : "",
            met(r.echo->unechoed == 0 && r.echo->delays_ms.p99 < 50));
    } else {
        std::printf(
            "| key to echo | its session never showed the login box | p99 under 50 ms: "
            "**missed** |\n");
    }
    const double brix_percent = core_percent(r.cpu.brix.scheduler, r.cpu.seconds);
    std::printf("| processor, brix (%.1f s) | %s | under 5 %% of one core: %s |\n", r.cpu.seconds,
                cpu_figure(r.cpu.brix, r.cpu.brix_processes, r.cpu.seconds).c_str(),
                met(r.cpu.brix_processes > 0 && brix_percent < 5));
    std::printf("| processor, sshd (the listener among them) | %s | |\n",
                cpu_figure(r.cpu.sshd, r.cpu.sshd_processes, r.cpu.seconds).c_str());
    std::printf("| processor, the ssh clients (on this machine too) | %s | |\n",
                cpu_figure(r.cpu.clients, r.cpu.client_processes, r.cpu.seconds).c_str());
    const double dialog_private = r.dialog_memory.program_private.median;
    const double ratio =
        dialog_private > 0 ? r.brix_memory.program_private.median / dialog_private : 0;
    std::printf(
        "| memory per session, brix at the Clock (medians) | %s; SDL2 mapped in %d | brix's "
        "private memory at most 1.5 times dialog's: %.2f times, %s |\n",
        memory_figure(r.brix_memory).c_str(), r.brix_memory.with_sdl, ratio,
        met(ratio > 0 && ratio <= 1.5));
    std::printf("| memory per session, dialog --msgbox (medians) | %s | |\n",
                memory_figure(r.dialog_memory).c_str());
    if (r.echo && r.echo->at_login && dialog_private > 0) {
        const Memory& m = r.echo->at_login->program_memory;
        std::printf(
            "| memory, the echo session's brix at the login box (no tone sounded yet) | "
            "private %.2f MB, Pss %.2f MB; SDL2 %s | %.2f times dialog's |\n",
            mb(static_cast<double>(m.private_total())), mb(static_cast<double>(m.pss)),
            r.echo->at_login->with_sdl ? "mapped" : "not mapped",
            static_cast<double>(m.private_total()) / dialog_private);
    }
    if (r.brix_memory.sessions > 0) {
        const SessionMemory& m = r.brix_memory;
        const double per_session_mb = mb(m.host_kb_per_session());
        std::printf(
            "| a host's memory per session | %.2f MB (Pss and page tables, the mean): brix %.2f, "
            "its sandbox's bwrap %.2f, its sshd %.2f; %.0f sessions a GiB | at most 2.5 MB: "
            "%s |\n",
            per_session_mb, mb(m.host_program_kb), mb(m.host_sandbox_kb), mb(m.host_sshd_kb),
            1024.0 / per_session_mb, met(per_session_mb <= 2.5));
    }
}

// The account's door, each client from an address of its own: 127.1.0.1 and on.
Door public_door(pid_t listener, const std::vector<std::string>& arguments) {
    return {listener, [arguments](int client) {
                std::vector<std::string> from{
                    "-b", "127.1." + std::to_string(client / kHostsPerBlock) + "." +
                              std::to_string(client % kHostsPerBlock + 1)};
                from.insert(from.end(), arguments.begin(), arguments.end());
                return from;
            }};
}

// The whole run, its figures printed; none when it was stopped before its end.
std::optional<Run> run(int sessions, const Door& brix_door, int dialog_port) {
    Run r;
    r.sessions = sessions;
    r.dialogs = std::min(sessions, kDialogSessions);
    const std::string folder = BENCH_FOLDER;
    const SshServer dialog_server(folder + "/ssh-bench-dialog", dialog_port,
                                  write_dialog_program(folder + "/ssh-bench-dialog"));
    const Door dialog_door = dialog_server.door();
    Fleet fleet(stop_requested);
    std::printf("Opening %d guest sessions, at most %d connecting at once...\n", sessions,
                kConnectingAtOnce);
    std::fflush(stdout);
    r.brix = fleet.open(SSH_PROGRAM, brix_door.client_arguments, kGuestToClock, sessions,
                        kConnectingAtOnce);
    if (stop_requested) return std::nullopt;
    std::printf("Opening %d dialog sessions on port %d...\n", r.dialogs, dialog_port);
    std::fflush(stdout);
    r.dialog = fleet.open(SSH_PROGRAM, dialog_door.client_arguments, kDialogBox, r.dialogs,
                          kConnectingAtOnce);
    if (stop_requested) return std::nullopt;
    std::printf("Measuring...\n");
    std::fflush(stdout);
    fleet.run_for(seconds{2});  // past the last tones and the SSH start-up's last work
    r.cpu = measure_cpu(fleet, brix_door, r.checks);
    r.brix_sessions = sample_sessions(brix_door);
    r.brix_memory = summarise_memory(r.brix_sessions);
    r.dialog_memory = summarise_memory(sample_sessions(dialog_door));
    if (!stop_requested) r.echo = key_to_echo(fleet, brix_door, sessions, r.brix_sessions);
    fleet.run_until(next_half_second());
    check_seconds(fleet, r.checks);
    r.lost_while_running = fleet.lost_since_arrival(kGuestToClock);
    if (stop_requested) return std::nullopt;
    print_run(r);
    std::printf("\nEnding the sessions...\n");
    std::fflush(stdout);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fputs("usage: brix_ssh_bench SESSIONS DIALOG-PORT LISTENER SSH-ARGUMENT...\n", stderr);
        return 2;
    }
    const int sessions = std::stoi(argv[1]);
    const int dialog_port = std::stoi(argv[2]);
    const Door brix_door = public_door(std::stoi(argv[3]), {argv + 4, argv + argc});
    // Whatever the servers' sessions leave behind comes to this process, to be ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    take_stop_signals();
    const int terminals = sessions + std::min(sessions, kDialogSessions) + 1;
    if (!enough_terminals(terminals) || !enough_files(terminals)) return 1;
    std::printf(
        "Brix over SSH: %d guests at the Clock through the public account as packaged (its "
        "shell, sshd settings and sandbox), each an ssh client in an 80x30 pseudo-terminal; "
        "dialog beside it; this machine has %u cores\n",
        sessions, std::thread::hardware_concurrency());
    int status = 0;
    try {
        if (const std::optional<Run> r = run(sessions, brix_door, dialog_port)) {
            status = r->brix.arrived == sessions && r->lost_while_running == 0 ? 0 : 1;
        } else {
            std::printf("Stopped before the end, without figures; ending the sessions...\n");
            status = 130;
        }
    } catch (const std::exception& e) {
        std::printf("ssh benchmark: %s\n", e.what());
        status = 1;
    }
    const int left = stop_descendants();
    std::printf("Processes left behind: %d\n", left);
    return left == 0 ? status : 1;
}
