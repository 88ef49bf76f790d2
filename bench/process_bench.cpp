// brix as a user meets it: started in an 80x30 pseudo-terminal, its output read back
// through libvterm. Prints the whole-process figures: time to the first picture, key to
// echo, bytes of a full desktop, output and processor time while idle, and memory.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/pty_session.h"

namespace {

using brix::e2e::Millis;
using brix::e2e::PtySession;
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

    s.send("\r");
    if (!s.wait_until([&] { return s.text_at(2, 68, 8) == "Command:" && s.cursor_col() == 76 + 2; },
                      Millis{2000})) {
        std::printf("applications window: not reached\n");
        return;
    }
    s.settle(Millis{100});
    s.send("c\r");
    if (!s.wait_for_text(9, 19, "Hold ALT press 1")) {
        std::printf("clock: not reached (no Clock window in this build)\n");
        return;
    }
    idle_figures(s, "Clock running (polling loop):", Millis{3000});
    s.send("\x01");
    s.wait_until([&] { return s.cursor_row() == 2 && s.cursor_col() == 78; }, Millis{2000});
    idle_figures(s, "idle at the Clock's prompt:", Millis{2000});
}

bool looks_like_time(const std::string& text) {
    return text.size() == 8 && text[2] == ':' && text[5] == ':';
}

// The polling loop (as the Clock runs it): processor time, output, and how long after the
// turn of each second the new time is on the screen.
void polling_loop() {
    PtySession s(POLL_LOOP_PROGRAM);
    if (!s.wait_until([&] { return looks_like_time(s.text_at(6, 20, 8)); }, Millis{3000})) {
        std::printf("polling loop: never drew the time\n");
        return;
    }
    // Past the start (the audio device is opened meanwhile): the loop alone.
    const auto settled = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settled) s.pump(Millis{50});
    idle_figures(s, "polling loop (Clock-like):", Millis{5000});

    std::vector<double> lags;
    std::string shown = s.text_at(6, 20, 8);
    const auto until = Clock::now() + std::chrono::seconds(5);
    while (Clock::now() < until) {
        s.pump(Millis{50});
        const std::string now_shown = s.text_at(6, 20, 8);
        if (now_shown == shown) continue;
        shown = now_shown;
        const auto wall = std::chrono::system_clock::now().time_since_epoch();
        lags.push_back(ms(wall - std::chrono::duration_cast<std::chrono::seconds>(wall)));
    }
    const Summary lag = summarise(lags);
    std::printf(
        "new second on screen after:       median %6.2f ms   max %6.2f ms   (%zu seconds; target < "
        "20 ms)\n",
        lag.median, lag.max, lags.size());
    s.send("\x01");
    s.wait_exit(Millis{2000});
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
    polling_loop();
    memory_figure();
    return 0;
}
