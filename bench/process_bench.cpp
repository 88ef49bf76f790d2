// brix as a user meets it: started in an 80x30 pseudo-terminal, its output read back
// through libvterm. Prints the whole-process figures: time to the first picture, key to
// echo, bytes of a full desktop, output and processor time while idle, the running Clock
// beside tty-clock, and memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_session.h"

namespace {

using brix::e2e::Millis;
using brix::e2e::PtySession;
using brix::e2e::SessionOptions;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Summary {
    double median = 0;
    double p95 = 0;
    double max = 0;
};

Summary summarise(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return {};
    const auto at = [&](double q) {
        return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1))];
    };
    return {at(0.5), at(0.95), values.back()};
}

// Processor time the process has used so far, from the scheduler's own count.
std::optional<double> cpu_seconds(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    double nanoseconds = 0;
    if (schedstat >> nanoseconds) return nanoseconds / 1e9;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return std::nullopt;
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool login_box_complete(const PtySession& s) {
    return s.text_at(3, 33, 17) == "Kalvorn Inc. Brix" && s.text_at(14, 61, 1) == "▒" &&
           s.cursor_row() == 7 && s.cursor_col() == 40;
}

bool at_cursor(PtySession& s, int row, int col) {
    return s.wait_until([&] { return s.cursor_row() == row && s.cursor_col() == col; },
                        Millis{3000});
}

// The leader's login, up to the wait after "APPROVED!".
bool log_in(PtySession& s) {
    if (!s.wait_until([&] { return login_box_complete(s); }, Millis{3000})) return false;
    s.send("Vald\r");
    if (!at_cursor(s, 8, 40)) return false;
    s.send("Leader\r");
    if (!at_cursor(s, 9, 40)) return false;
    s.send("vortex\r");
    return s.wait_for_text(12, 35, "APPROVED!") && s.wait_until_program_waits(Millis{3000});
}

void first_picture() {
    std::vector<double> first_byte;
    std::vector<double> complete;
    for (int run = 0; run < 20; ++run) {
        PtySession s(BRIX_PROGRAM);
        std::optional<double> first;
        const bool ok = s.wait_until(
            [&] {
                if (!first && !s.output().empty()) first = ms(s.since_start());
                return login_box_complete(s);
            },
            Millis{3000});
        if (!ok) {
            std::printf("first picture: the login box never appeared\n");
            return;
        }
        complete.push_back(ms(s.since_start()));
        first_byte.push_back(first.value_or(0));
        s.send("\x03");
        s.wait_exit(Millis{2000});
    }
    const Summary bytes = summarise(first_byte);
    const Summary box = summarise(complete);
    std::printf("first output byte after start:   median %6.1f ms   max %6.1f ms\n", bytes.median,
                bytes.max);
    std::printf(
        "first picture (login box) drawn:  median %6.1f ms   max %6.1f ms   (target < 50 ms)\n",
        box.median, box.max);
}

void key_to_echo() {
    PtySession s(BRIX_PROGRAM);
    if (!s.wait_until([&] { return login_box_complete(s); }, Millis{3000})) return;
    std::vector<double> delays;
    for (int i = 0; i < 200; ++i) {
        const bool typing = i % 2 == 0;
        const auto sent = Clock::now();
        s.send(typing ? "a" : "\x7f");
        const bool echoed =
            s.wait_until([&] { return s.text_at(7, 40, 1) == (typing ? "a" : " "); }, Millis{2000});
        if (!echoed) {
            std::printf("key to echo: no echo\n");
            return;
        }
        delays.push_back(ms(Clock::now() - sent));
    }
    const Summary d = summarise(delays);
    std::printf(
        "key to echo (200 keys):           median %6.2f ms   p95 %6.2f ms   max %6.2f ms   (target "
        "< 5 ms)\n",
        d.median, d.p95, d.max);
}

void idle_figures(PtySession& s, const char* what, Millis span) {
    s.settle(Millis{200});
    const std::size_t before = s.output().size();
    const std::optional<double> cpu_before = cpu_seconds(s.pid());
    const auto start = Clock::now();
    while (Clock::now() - start < span) s.pump(Millis{50});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::optional<double> cpu_after = cpu_seconds(s.pid());
    const double bytes_per_second = static_cast<double>(s.output().size() - before) / seconds;
    if (cpu_before && cpu_after) {
        std::printf("%-33s %8.0f bytes/s   processor %5.2f %% of one core\n", what,
                    bytes_per_second, 100.0 * (*cpu_after - *cpu_before) / seconds);
    } else {
        std::printf("%-33s %8.0f bytes/s\n", what, bytes_per_second);
    }
}

void desktop_figures() {
    PtySession s(BRIX_PROGRAM);
    if (!log_in(s)) {
        std::printf("desktop: the login did not reach APPROVED!\n");
        return;
    }
    // The key that ends the wait after APPROVED! opens the desktop.
    const std::size_t before = s.output().size();
    s.send("a");
    if (!s.wait_for_text(2, 78, "a")) {
        std::printf("desktop: never drawn\n");
        return;
    }
    s.settle(Millis{100});
    std::printf(
        "full desktop drawn in:            %8zu bytes of output   (target < 12 KB = 12288)\n",
        s.output().size() - before);
    idle_figures(s, "idle at the desktop prompt:", Millis{3000});
}

// Watches a running clock: processor time, bytes written, and, since a clock sends nothing
// between its seconds, for each burst of output how long after the system clock's turn of
// the second its first byte arrived.
struct ClockFigures {
    std::optional<double> core_percent;
    double bytes_per_second = 0;
    std::vector<double> lags;
};

ClockFigures watch_clock(
    PtySession& s, Clock::duration span, const std::function<void()>& on_burst = [] {}) {
    s.settle(Millis{200});
    const std::size_t before = s.output().size();
    const std::optional<double> cpu_before = cpu_seconds(s.pid());
    const auto start = Clock::now();
    auto last_byte = start;
    ClockFigures figures;
    while (Clock::now() - start < span) {
        if (!s.pump(Millis{50})) continue;
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        const auto arrived = Clock::now();
        if (arrived - last_byte > Millis{300}) {
            figures.lags.push_back(
                ms(wall - std::chrono::duration_cast<std::chrono::seconds>(wall)));
            on_burst();
        }
        last_byte = arrived;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::optional<double> cpu_after = cpu_seconds(s.pid());
    figures.bytes_per_second = static_cast<double>(s.output().size() - before) / seconds;
    if (cpu_before && cpu_after) {
        figures.core_percent = 100.0 * (*cpu_after - *cpu_before) / seconds;
    }
    return figures;
}

void print_clock(const char* what, const ClockFigures& f) {
    const Summary lag = summarise(f.lags);
    std::printf(
        "  %-22s %6.2f %% of one core %8.0f bytes/s   new second after the turn: median "
        "%6.1f ms, max %6.1f ms (%zu seconds)\n",
        what, f.core_percent.value_or(-1), f.bytes_per_second, lag.median, lag.max, f.lags.size());
}

const char* met(bool ok) {
    return ok ? "met" : "MISSED";
}

// The seconds of the Clock's time row, which is 10 or 11 cells long from column 20.
int shown_seconds(const PtySession& s) {
    std::string row = s.text_at(6, 20, 11);
    if (row.ends_with("█")) row.resize(row.size() - std::string_view("█").size());
    if (row.size() < 2) return -1;
    const char tens = row[row.size() - 2];
    const char ones = row.back();
    if (tens < '0' || tens > '9' || ones < '0' || ones > '9') return -1;
    return (tens - '0') * 10 + (ones - '0');
}

// The real Clock, reached through the desktop and the Applications window, and tty-clock
// with seconds in the 12-hour form, each for 10 s in the same kind of terminal.
void clock_beside_tty_clock() {
    constexpr auto kSpan = std::chrono::seconds(10);
    PtySession s(BRIX_PROGRAM);
    if (!log_in(s)) {
        std::printf("clock: the login did not reach APPROVED!\n");
        return;
    }
    s.send("a");
    if (!s.wait_for_text(2, 78, "a")) return;
    s.send("\r");
    if (!s.wait_for_text(9, 23, "Applications") || !at_cursor(s, 2, 78)) {
        std::printf("clock: the Applications window never asked\n");
        return;
    }
    s.send("c\r");
    if (!s.wait_for_text(9, 19, "Hold ALT press 1")) {
        std::printf("clock: never drawn\n");
        return;
    }
    // Past the start (the audio device is opened meanwhile): the loop alone.
    const auto settled = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settled) s.pump(Millis{50});
    int wrong_second = 0;
    const ClockFigures brix = watch_clock(s, kSpan, [&] {
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        const auto second = std::chrono::duration_cast<std::chrono::seconds>(wall).count() % 60;
        if (shown_seconds(s) != second) ++wrong_second;
    });
    s.send("\x01");
    at_cursor(s, 2, 78);
    idle_figures(s, "idle at the Clock's prompt:", Millis{2000});

    std::printf("the Clock beside tty-clock, each %lld s in an 80x30 terminal:\n",
                static_cast<long long>(kSpan.count()));
    print_clock("brix Clock", brix);
    std::printf("  %-22s %zu of %zu seconds shown right when they arrived\n", "",
                brix.lags.size() - static_cast<std::size_t>(wrong_second), brix.lags.size());

    ClockFigures peer;
    const std::string tty_clock = TTY_CLOCK_PROGRAM;
    if (tty_clock.empty()) {
        std::printf("  tty-clock: not installed (Debian package tty-clock)\n");
    } else {
        SessionOptions options;
        options.arguments = {"-s", "-t"};
        PtySession t(tty_clock, options);
        if (!t.wait_until([&] { return !t.output().empty(); }, Millis{3000})) {
            std::printf("  tty-clock: drew nothing\n");
            return;
        }
        const auto started = Clock::now() + std::chrono::seconds(1);
        while (Clock::now() < started) t.pump(Millis{50});
        peer = watch_clock(t, kSpan);
        print_clock("tty-clock -s -t", peer);
        t.send("q");
        t.wait_exit(Millis{3000});
    }

    const Summary lag = summarise(brix.lags);
    const double core = brix.core_percent.value_or(100);
    std::printf(
        "  targets: under 1 %% of a core: %s; at most half of tty-clock's bytes/s (%.0f): "
        "%s; new second within 20 ms: %s\n",
        met(core < 1.0), peer.bytes_per_second / 2,
        peer.bytes_per_second > 0 ? met(brix.bytes_per_second <= peer.bytes_per_second / 2)
                                  : "not compared",
        met(!brix.lags.empty() && lag.max <= 20.0 && wrong_second == 0));
}

void memory_figure() {
    PtySession s(BRIX_PROGRAM);
    if (!log_in(s)) return;
    s.send("x");
    s.wait_for_text(2, 78, "x");
    s.settle(Millis{100});
    s.send("\x03");
    if (!s.wait_exit(Millis{2000})) return;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("largest resident size of a run:   %8ld KB\n", usage.ru_maxrss);
}

}  // namespace

int main() {
    std::printf("brix as a whole process, in an 80x30 pseudo-terminal (TERM=xterm-256color)\n");
    first_picture();
    key_to_echo();
    desktop_figures();
    clock_beside_tty_clock();
    memory_figure();
    return 0;
}
