// brix as a user meets it: started in an 80x30 pseudo-terminal, its output read back
// through libvterm, beside dialog and tty-clock in the same kind of terminal. Prints the
// whole-process figures: time to the first picture, key to echo and the bytes of a typed
// key, bytes of a full desktop against the least it can take, output and processor time
// while idle, the running Clock, and resident size.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dialog_msgbox.h"
#include "e2e/brix_places.h"
#include "e2e/pty_session.h"
#include "summary.h"
#include "support/child_process.h"
#include "support/proc_files.h"

namespace {

using brix::bench::kMsgboxArguments;
using brix::bench::msgbox_complete;
using brix::bench::summarise;
using brix::bench::Summary;
using brix::e2e::at_desktop_prompt;
using brix::e2e::clock_seconds;
using brix::e2e::in_clock;
using brix::e2e::log_in_as_leader;
using brix::e2e::login_box_shown;
using brix::e2e::Millis;
using brix::e2e::PtySession;
using brix::e2e::SessionOptions;
using brix::testing::cpu_seconds;
using brix::testing::private_kb;
using brix::testing::proc_file;
using brix::testing::process_state;
using brix::testing::status_number;
using brix::testing::voluntary_switches;
using Clock = std::chrono::steady_clock;

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The shared libraries mapped into the process, the program's own loader included.
int shared_libraries(pid_t pid) {
    std::istringstream maps(proc_file(pid, "maps").value_or(""));
    std::set<std::string> files;
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos) continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos) files.insert(path);
    }
    return static_cast<int>(files.size());
}

std::string mb(std::optional<long> kb) {
    if (!kb) return "?";
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(*kb) / 1024.0);
    return text;
}

const char* met(bool ok) {
    return ok ? "met" : "MISSED";
}

double ratio(double a, double b) {
    return b > 0 ? a / b : 0;
}

const std::string dialog_program = DIALOG_PROGRAM;

SessionOptions msgbox_options() {
    SessionOptions options;
    options.arguments.assign(kMsgboxArguments.begin(), kMsgboxArguments.end());
    return options;
}

// Asleep waiting for a key: brix and tty-clock wait in poll, dialog in a blocking read of
// the terminal.
bool asleep_on_input(pid_t pid) {
    if (process_state(pid) != 'S') return false;
    const std::string where = proc_file(pid, "wchan").value_or("");
    return where.find("poll") != std::string::npos || where.find("select") != std::string::npos ||
           where == "wait_woken";
}

bool wait_asleep(PtySession& s) {
    return s.wait_until([&] { return asleep_on_input(s.pid()); }, Millis{2000});
}

// From fork to the picture complete, and to the first byte, for one start.
struct StartTimes {
    double first_byte = 0;
    double complete = 0;
    int libraries = 0;
    std::optional<long> resident_kb;
};

std::optional<StartTimes> time_start(const std::string& program, const SessionOptions& options,
                                     const std::function<bool(const PtySession&)>& complete,
                                     std::string_view quit) {
    PtySession s(program, options);
    std::optional<double> first;
    const bool ok = s.wait_until(
        [&] {
            if (!first && !s.output().empty()) first = ms(s.since_start());
            return complete(s);
        },
        Millis{3000});
    if (!ok) return std::nullopt;
    StartTimes t{first.value_or(0), ms(s.since_start()), 0, std::nullopt};
    wait_asleep(s);
    t.libraries = shared_libraries(s.pid());
    t.resident_kb = status_number(s.pid(), "VmRSS");
    s.send(quit);
    s.wait_exit(Millis{2000});
    return t;
}

// From the start to the exit of a program that prints a line and ends, its output sent
// to /dev/null.
double time_to_exit(const std::string& program, const std::vector<std::string>& arguments) {
    brix::testing::Command command;
    command.arguments = {program};
    command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
    const auto start = Clock::now();
    brix::testing::wait_for(brix::testing::start(command));
    return ms(Clock::now() - start);
}

// brix's login box and dialog's message box, started by turns in the same kind of
// terminal, 15 times each.
void first_picture() {
    constexpr int kStarts = 15;
    std::vector<double> brix_first;
    std::vector<double> brix_complete;
    std::vector<double> peer_complete;
    std::vector<double> brix_version;
    std::vector<double> peer_version;
    int brix_libraries = 0;
    int peer_libraries = 0;
    for (int run = 0; run < kStarts; ++run) {
        const std::optional<StartTimes> b = time_start(BRIX_PROGRAM, {}, login_box_shown, "\x03");
        if (!b) {
            std::printf("first picture: the login box never appeared\n");
            return;
        }
        brix_first.push_back(b->first_byte);
        brix_complete.push_back(b->complete);
        brix_libraries = b->libraries;
        brix_version.push_back(time_to_exit(BRIX_PROGRAM, {"--version"}));
        if (dialog_program.empty()) continue;
        const std::optional<StartTimes> d =
            time_start(dialog_program, msgbox_options(), msgbox_complete, "\r");
        if (d) {
            peer_complete.push_back(d->complete);
            peer_libraries = d->libraries;
        }
        peer_version.push_back(time_to_exit(dialog_program, {"--version"}));
    }
    const Summary first = summarise(brix_first);
    const Summary box = summarise(brix_complete);
    std::printf("first output byte after start:   median %6.1f ms   max %6.1f ms\n", first.median,
                first.max);
    std::printf("first picture (login box) drawn:  median %6.1f ms   max %6.1f ms   (%d starts)\n",
                box.median, box.max, kStarts);
    if (peer_complete.empty()) {
        std::printf("  dialog: not installed (Debian package dialog), not compared\n");
        std::printf("  target under 50 ms: %s\n", met(box.median < 50));
        return;
    }
    const Summary peer = summarise(peer_complete);
    std::printf("  dialog --msgbox box drawn:      median %6.1f ms   max %6.1f ms   ratio %.2f\n",
                peer.median, peer.max, ratio(box.median, peer.median));
    const Summary bv = summarise(brix_version);
    const Summary pv = summarise(peer_version);
    std::printf(
        "  --version, start to exit:       brix median %5.1f ms, dialog %5.1f ms, ratio %.2f\n",
        bv.median, pv.median, ratio(bv.median, pv.median));
    std::printf("  shared libraries loaded:        brix %d, dialog %d\n", brix_libraries,
                peer_libraries);
    std::printf("  targets: under 50 ms: %s; at most 0.8 times dialog's: %s\n",
                met(box.median < 50), met(box.median <= 0.8 * peer.median));
}

// Types "a" and takes it back with the backspace key, again and again, timing each key
// from its writing to the pseudo-terminal to its echo at the prompt's cell on the screen,
// and counting the bytes it made the program write, once the program waits again.
struct EchoFigures {
    Summary delays;
    Summary bytes;
};

std::optional<EchoFigures> echo_figures(PtySession& s, int row, int col, int keys) {
    std::vector<double> delays;
    std::vector<double> bytes;
    for (int i = 0; i < keys; ++i) {
        const bool typing = i % 2 == 0;
        const std::size_t before = s.output().size();
        const auto sent = Clock::now();
        s.send(typing ? "a" : "\x7f");
        const bool echoed = s.wait_until(
            [&] { return s.text_at(row, col, 1) == (typing ? "a" : " "); }, Millis{2000});
        if (!echoed) return std::nullopt;
        delays.push_back(ms(Clock::now() - sent));
        wait_asleep(s);
        while (s.pump(Millis{0})) {
        }
        bytes.push_back(static_cast<double>(s.output().size() - before));
    }
    return EchoFigures{summarise(delays), summarise(bytes)};
}

// At the member desktop's prompt, beside dialog's input box.
void key_to_echo() {
    constexpr int kKeys = 1000;
    PtySession s(BRIX_PROGRAM);
    if (!at_desktop_prompt(s)) {
        std::printf("key to echo: the desktop's prompt never came\n");
        return;
    }
    const std::optional<EchoFigures> b = echo_figures(s, 2, 78, kKeys);
    if (!b) {
        std::printf("key to echo: no echo\n");
        return;
    }
    std::optional<EchoFigures> d;
    if (!dialog_program.empty()) {
        SessionOptions options;
        options.arguments = {"--inputbox", "Name", "8", "40"};
        PtySession peer(dialog_program, options);
        if (peer.wait_until([&] { return peer.screen_contains("Cancel"); }, Millis{3000}) &&
            wait_asleep(peer)) {
            d = echo_figures(peer, peer.cursor_row(), peer.cursor_col(), kKeys);
        }
        peer.send("\x1b");
        peer.wait_exit(Millis{2000});
    }
    std::printf(
        "key to echo at the desktop prompt (%d keys): median %5.2f ms   p99 %5.2f ms   max %6.2f "
        "ms\n",
        kKeys, b->delays.median, b->delays.p99, b->delays.max);
    if (d) {
        std::printf(
            "  dialog --inputbox (%d keys):                median %5.2f ms   p99 %5.2f ms   max "
            "%6.2f ms   ratio of the medians %.2f, of the p99s %.2f\n",
            kKeys, d->delays.median, d->delays.p99, d->delays.max,
            ratio(b->delays.median, d->delays.median), ratio(b->delays.p99, d->delays.p99));
    } else {
        std::printf("  dialog --inputbox: not measured (not installed, or no echo)\n");
    }
    std::printf("bytes to the terminal per typed key: median %.0f, max %.0f", b->bytes.median,
                b->bytes.max);
    if (d) std::printf("; dialog --inputbox: median %.0f, max %.0f", d->bytes.median, d->bytes.max);
    std::printf("\n  targets: p99 under 5 ms: %s; at most 15 bytes a key: %s\n",
                met(b->delays.p99 < 5.0), met(b->bytes.max <= 15));
}

void idle_figures(PtySession& s, const char* what, Millis span) {
    s.settle(Millis{200});
    const std::size_t before = s.output().size();
    const std::optional<double> cpu_before = cpu_seconds(s.pid());
    const long switches_before = voluntary_switches(s.pid());
    const auto start = Clock::now();
    while (Clock::now() - start < span) s.pump(Millis{50});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::optional<double> cpu_after = cpu_seconds(s.pid());
    const std::size_t bytes = s.output().size() - before;
    const double bytes_per_second = static_cast<double>(bytes) / seconds;
    const double wakeups_per_second =
        static_cast<double>(voluntary_switches(s.pid()) - switches_before) / seconds;
    if (cpu_before && cpu_after) {
        std::printf("%-33s %8.0f bytes/s   processor %5.2f %% of one core   %.1f wake-ups/s", what,
                    bytes_per_second, 100.0 * (*cpu_after - *cpu_before) / seconds,
                    wakeups_per_second);
    } else {
        std::printf("%-33s %8.0f bytes/s   %.1f wake-ups/s", what, bytes_per_second,
                    wakeups_per_second);
    }
    std::printf("   (target 0 bytes: %s)\n", met(bytes == 0));
}

// The least bytes that can put the screen's picture on a cleared terminal: every cell's
// character in UTF-8 in reading order (a row's trailing blanks on the terminal's own
// background left out, each such row end a CR LF instead), and one colour change wherever
// a visible cell's colours differ from the last ones sent, in its shortest form (ESC [ 3x m
// for the eight colours, 9x for the bright ones, 38;5;n beyond; the same for the
// background; both in one sequence when both change). Blanks count only their background.
struct LeastBytes {
    std::size_t cells = 0;
    std::size_t colour_changes = 0;
    std::size_t bytes = 0;
};

std::size_t utf8_length(char32_t c) {
    return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

std::size_t colour_parameter_length(const brix::e2e::ShownColour& c) {
    using Kind = brix::e2e::ShownColour::Kind;
    if (c.kind == Kind::Default) return 2;  // 39 or 49
    if (c.kind == Kind::Indexed && c.value < 16) return 2;
    if (c.kind == Kind::Indexed) return 5 + (c.value >= 100 ? 3 : c.value >= 10 ? 2 : 1);
    return 17;  // 38;2;r;g;b at its longest
}

LeastBytes least_bytes(const PtySession& s, int rows, int cols) {
    using brix::e2e::ShownColour;
    LeastBytes least;
    least.bytes = std::string_view("\x1b[H\x1b[2J").size();
    ShownColour fg;
    ShownColour bg;
    for (int row = 1; row <= rows; ++row) {
        int last = cols;
        while (last > 0) {
            const brix::e2e::ShownCell cell = s.cell(row, last);
            if (cell.ch != U' ' || cell.bg.kind != ShownColour::Kind::Default) break;
            --last;
        }
        for (int col = 1; col <= last; ++col) {
            const brix::e2e::ShownCell cell = s.cell(row, col);
            if (cell.width == 0) continue;
            ++least.cells;
            least.bytes += utf8_length(cell.ch);
            const bool blank = cell.ch == U' ';
            const bool fg_changes = !blank && !(cell.fg == fg);
            const bool bg_changes = !(cell.bg == bg);
            if (fg_changes || bg_changes) {
                ++least.colour_changes;
                least.bytes += 3;  // ESC [ ... m
                if (fg_changes) least.bytes += colour_parameter_length(cell.fg);
                if (bg_changes) least.bytes += colour_parameter_length(cell.bg);
                if (fg_changes && bg_changes) least.bytes += 1;  // the ';' between them
                if (fg_changes) fg = cell.fg;
                bg = cell.bg;
            }
        }
        if (last < cols && row < rows) least.bytes += 2;
    }
    return least;
}

void desktop_figures() {
    PtySession s(BRIX_PROGRAM);
    if (!log_in_as_leader(s)) {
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
    const std::size_t sent = s.output().size() - before;
    const LeastBytes least = least_bytes(s, 30, 80);
    std::printf(
        "full desktop drawn in:            %8zu bytes of output; the least it can take: %zu "
        "bytes (%zu cells, %zu colour changes); ratio %.2f   (target within 1.05: %s)\n",
        sent, least.bytes, least.cells, least.colour_changes,
        ratio(static_cast<double>(sent), static_cast<double>(least.bytes)),
        met(static_cast<double>(sent) <= 1.05 * static_cast<double>(least.bytes)));
    idle_figures(s, "idle at the desktop prompt:", Millis{3000});
}

// Watches a running clock: processor time, wake-ups, bytes written, and, since a clock
// sends nothing between its seconds, for each burst of output how long after the system
// clock's turn of the second its first byte arrived.
struct ClockFigures {
    std::optional<double> core_percent;
    double wakeups_per_second = 0;
    double bytes_per_second = 0;
    std::vector<double> lags;
};

ClockFigures watch_clock(
    PtySession& s, Clock::duration span, const std::function<void()>& on_burst = [] {}) {
    s.settle(Millis{200});
    const std::size_t before = s.output().size();
    const std::optional<double> cpu_before = cpu_seconds(s.pid());
    const long switches_before = voluntary_switches(s.pid());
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
            // The burst's first bytes may come before the rest of it: the screen is looked
            // at once it is complete.
            s.settle(Millis{20});
            on_burst();
        }
        last_byte = Clock::now();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const std::optional<double> cpu_after = cpu_seconds(s.pid());
    figures.wakeups_per_second =
        static_cast<double>(voluntary_switches(s.pid()) - switches_before) / seconds;
    figures.bytes_per_second = static_cast<double>(s.output().size() - before) / seconds;
    if (cpu_before && cpu_after) {
        figures.core_percent = 100.0 * (*cpu_after - *cpu_before) / seconds;
    }
    return figures;
}

void print_clock(const char* what, const ClockFigures& f) {
    const Summary lag = summarise(f.lags);
    std::printf(
        "  %-22s %6.2f %% of one core %6.1f wake-ups/s %8.0f bytes/s   new second after the "
        "turn: median %6.1f ms, max %6.1f ms (%zu seconds)\n",
        what, f.core_percent.value_or(-1), f.wakeups_per_second, f.bytes_per_second, lag.median,
        lag.max, f.lags.size());
}

// The real Clock, reached through the desktop and the Applications window, and tty-clock
// with seconds in the 12-hour form, each for 10 s in the same kind of terminal.
void clock_beside_tty_clock() {
    constexpr auto kSpan = std::chrono::seconds(10);
    PtySession s(BRIX_PROGRAM);
    if (!in_clock(s)) {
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
        if (clock_seconds(s) != second) ++wrong_second;
    });
    s.send("\x01");
    s.wait_until([&] { return s.cursor_row() == 2 && s.cursor_col() == 78; });
    idle_figures(s, "idle at the Clock's prompt:", Millis{2000});

    std::printf("the Clock beside tty-clock, each %lld s in an 80x30 terminal:\n",
                static_cast<long long>(kSpan.count()));
    print_clock("brix Clock", brix);
    std::printf("  %-22s %zu of %zu seconds shown right once their burst was complete\n", "",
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
        "  targets: at most 2 wake-ups a second: %s; processor time no more than tty-clock's: "
        "%s; new second within 20 ms, median under 5 ms: %s; at most 15 bytes/s: %s\n",
        met(brix.wakeups_per_second <= 2.0),
        peer.core_percent ? met(core <= *peer.core_percent) : "not compared",
        met(!brix.lags.empty() && lag.max <= 20.0 && lag.median < 5.0 && wrong_second == 0),
        met(brix.bytes_per_second <= 15));
}

// dialog at its input box, asleep there, for `read` to take its figures from /proc; `read`
// is not called where dialog is missing or never showed the box.
template <class Read>
void at_dialog_input_box(Read read) {
    if (dialog_program.empty()) return;
    SessionOptions options;
    options.arguments = {"--inputbox", "Name", "8", "40"};
    PtySession d(dialog_program, options);
    if (d.wait_until([&] { return d.screen_contains("Cancel"); }, Millis{3000}) && wait_asleep(d)) {
        d.settle(Millis{300});
        read(d.pid());
    }
    d.send("\x1b");
    d.wait_exit(Millis{2000});
}

// Resident size at an idle prompt, read from /proc while the program waits for a key:
// brix at the login and at the desktop, dialog at its input box, tty-clock running.
void memory_figures() {
    PtySession s(BRIX_PROGRAM);
    const auto fail = [](const char* what) { std::printf("resident size: %s\n", what); };
    if (!s.wait_until([&] { return login_box_shown(s); }, Millis{3000})) {
        return fail("the login box never appeared");
    }
    s.wait_until_program_waits(Millis{2000});
    s.settle(Millis{300});
    const std::optional<long> at_login = status_number(s.pid(), "VmRSS");
    const std::optional<long> peak_before = status_number(s.pid(), "VmHWM");
    if (!log_in_as_leader(s)) return fail("the login did not reach APPROVED!");
    s.send("a");
    if (!s.wait_for_text(2, 78, "a")) return fail("the desktop was never drawn");
    s.wait_until_program_waits(Millis{2000});
    s.settle(Millis{300});
    const std::optional<long> at_desktop = status_number(s.pid(), "VmRSS");
    const std::optional<long> peak = status_number(s.pid(), "VmHWM");
    s.send("\x03");
    s.wait_exit(Millis{2000});

    std::optional<long> dialog_kb;
    at_dialog_input_box([&](pid_t dialog) { dialog_kb = status_number(dialog, "VmRSS"); });
    std::optional<long> tty_clock_kb;
    const std::string tty_clock = TTY_CLOCK_PROGRAM;
    if (!tty_clock.empty()) {
        SessionOptions options;
        options.arguments = {"-s", "-t"};
        PtySession t(tty_clock, options);
        if (t.wait_until([&] { return !t.output().empty(); }, Millis{3000})) {
            t.settle(Millis{300});
            tty_clock_kb = status_number(t.pid(), "VmRSS");
        }
        t.send("q");
        t.wait_exit(Millis{3000});
    }
    std::printf(
        "resident size at an idle prompt:  brix %s at the login, %s at the desktop; dialog "
        "--inputbox %s; tty-clock %s\n",
        mb(at_login).c_str(), mb(at_desktop).c_str(), mb(dialog_kb).c_str(),
        mb(tty_clock_kb).c_str());
    if (at_desktop && dialog_kb) {
        std::printf("  ratio to dialog's %.2f   (target within 2: %s)\n",
                    ratio(static_cast<double>(*at_desktop), static_cast<double>(*dialog_kb)),
                    met(*at_desktop <= 2 * *dialog_kb));
    }
    std::printf(
        "  largest resident size: %s before the login, %s after it: the password check's "
        "scrypt memory\n",
        mb(peak_before).c_str(), mb(peak).c_str());
}

struct SessionMemory {
    std::optional<long> private_kb;
    int libraries = 0;
};

// brix at the running Clock, a second after it started, the speaker opened by then.
std::optional<SessionMemory> brix_at_clock(std::vector<std::string> environment) {
    SessionOptions options;
    options.environment = std::move(environment);
    PtySession s(BRIX_PROGRAM, options);
    if (!in_clock(s)) return std::nullopt;
    const auto settled = Clock::now() + std::chrono::seconds(1);
    while (Clock::now() < settled) s.pump(Millis{50});
    const SessionMemory memory{private_kb(s.pid()), shared_libraries(s.pid())};
    s.send("\x03");
    s.wait_exit(Millis{2000});
    return memory;
}

// Private memory at the running Clock, in a session on this machine and in one over SSH
// (SSH_CONNECTION set, as sshd sets it), beside dialog's input box.
void private_memory_figures() {
    const std::optional<SessionMemory> local = brix_at_clock({});
    const std::optional<SessionMemory> remote =
        brix_at_clock({"SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22"});
    if (!local || !remote) {
        std::printf("private memory: the Clock never came\n");
        return;
    }
    std::optional<long> dialog_kb;
    int dialog_libraries = 0;
    at_dialog_input_box([&](pid_t dialog) {
        dialog_kb = private_kb(dialog);
        dialog_libraries = shared_libraries(dialog);
    });
    std::printf(
        "private memory (Private_Clean + Private_Dirty) at the running Clock: brix %s with %d "
        "shared libraries, over SSH %s with %d; dialog --inputbox %s with %d\n",
        mb(local->private_kb).c_str(), local->libraries, mb(remote->private_kb).c_str(),
        remote->libraries, mb(dialog_kb).c_str(), dialog_libraries);
    if (remote->private_kb && dialog_kb) {
        std::printf(
            "  over SSH, ratio to dialog's %.2f\n",
            ratio(static_cast<double>(*remote->private_kb), static_cast<double>(*dialog_kb)));
    }
}

}  // namespace

int main() {
    std::printf("brix as a whole process, in an 80x30 pseudo-terminal (TERM=xterm-256color)\n");
    first_picture();
    key_to_echo();
    desktop_figures();
    clock_beside_tty_clock();
    memory_figures();
    private_memory_figures();
    return 0;
}
