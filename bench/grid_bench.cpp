// The cost of turning the console's grid into terminal cells, finding what changed and
// writing it in the terminal's terms, which every present pays.
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

#include "console/display.h"
#include "terminal_picture/picture.h"
#include "terminal_picture/screen_writer.h"
#include "terminal_picture/terminfo.h"

namespace brix {
namespace {

void blocks(Display& display, int row, int col, Colour colour, int count) {
    display.locate(row, col);
    display.set_colour(colour);
    for (int i = 0; i < count; ++i) display.write_char(kFullBlock);
}

void text(Display& display, int row, int col, Colour colour, std::string_view words) {
    display.locate(row, col);
    display.set_colour(colour);
    display.print_text(words);
}

// Much like the member desktop: 28 rows of blocks, five icons with shadows, labels.
Display desktop(Mode mode = Mode::Vga12) {
    Display display(mode);
    const int cols = display.grid().cols();
    blocks(display, 1, 1, 3, cols);
    blocks(display, 2, 1, 15, cols);
    for (int row = 3; row <= 28 && row < display.grid().rows(); ++row)
        blocks(display, row, 1, 7, cols);
    text(display, 1, 30 * cols / 80, 14, "Kalvorn Inc. Brix");
    text(display, 2, 2, 7, "File   Options   Help");
    for (int icon = 0; icon < 5; ++icon) {
        const int left = 3 + icon * 14 * cols / 80;
        blocks(display, 15, left, 11, 7);
        for (int row = 16; row <= 17; ++row) {
            blocks(display, row, left, 15, 7);
            display.locate(row, left + 7);
            display.write_char(kMediumShade);
        }
        display.locate(18, left + 1);
        for (int i = 0; i < 7; ++i) display.write_char(kMediumShade);
        text(display, 19, left + 1, 7, "Label");
    }
    text(display, 2, 68 * cols / 80, 2, "Command:? ");
    return display;
}

void render_desktop(benchmark::State& state) {
    const Display display = desktop();
    TerminalPicture picture;
    while (state.KeepRunning()) {
        render(display.grid(), picture);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(render_desktop);

void render_desktop_forty_columns(benchmark::State& state) {
    const Display display = desktop(Mode::Vga13);
    TerminalPicture picture;
    while (state.KeepRunning()) {
        render(display.grid(), picture);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(render_desktop_forty_columns);

// The first picture of a desktop: everything differs from the blank screen.
void diff_blank_to_desktop(benchmark::State& state) {
    TerminalPicture blank(30, 80);
    TerminalPicture next;
    render(desktop().grid(), next);
    std::vector<ChangedRun> runs;
    while (state.KeepRunning()) {
        changed_runs(blank, next, runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(diff_blank_to_desktop);

// A present while nothing changed (a screen polling the keyboard).
void diff_unchanged(benchmark::State& state) {
    TerminalPicture shown;
    render(desktop().grid(), shown);
    const TerminalPicture next = shown;
    std::vector<ChangedRun> runs;
    while (state.KeepRunning()) {
        changed_runs(shown, next, runs);
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(diff_unchanged);

// The Clock's time row at a second: its last one or two digits change from one to the next.
void draw_clock_second(Display& display, int second) {
    char time[9] = "12:00:00";
    time[6] = static_cast<char>('0' + second / 10 % 6);
    time[7] = static_cast<char>('0' + second % 10);
    text(display, 10, 30, 14, time);
}

// A clock's second: eight cells of one row change.
void render_and_diff_clock_tick(benchmark::State& state) {
    Display display = desktop();
    TerminalPicture shown;
    TerminalPicture next;
    render(display.grid(), shown);
    std::vector<ChangedRun> runs;
    int second = 0;
    while (state.KeepRunning()) {
        draw_clock_second(display, second++);
        render(display.grid(), next);
        changed_runs(shown, next, runs);
        std::swap(shown, next);
        benchmark::DoNotOptimize(runs.data());
    }
}
BENCHMARK(render_and_diff_clock_tick);

// The capabilities of xterm-256color, read as the program reads its terminal's.
Capabilities xterm_256color() {
    Capabilities capabilities;
    read_terminfo("xterm-256color",
                  [&](const TerminfoEntry& entry) { capabilities = read_capabilities(entry); });
    return capabilities;
}

// The whole desktop written from a cleared screen, as after a resize.
void write_desktop_whole(benchmark::State& state) {
    ScreenWriter writer(xterm_256color(), ColourDepth::Xterm256);
    TerminalPicture picture;
    render(desktop().grid(), picture);
    std::size_t bytes = 0;
    while (state.KeepRunning()) {
        writer.resize(30, 80);
        bytes = writer.draw(picture, std::nullopt).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(write_desktop_whole);

// A clock's second from the grid to the bytes: render, diff and write.
void write_clock_tick(benchmark::State& state) {
    Display display = desktop();
    ScreenWriter writer(xterm_256color(), ColourDepth::Xterm256);
    writer.resize(30, 80);
    TerminalPicture picture;
    render(display.grid(), picture);
    writer.draw(picture, std::nullopt);
    std::size_t bytes = 0;
    int second = 0;
    while (state.KeepRunning()) {
        draw_clock_second(display, second++);
        render(display.grid(), picture);
        bytes += writer.draw(picture, std::nullopt).size();
    }
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(write_clock_tick);

}  // namespace
}  // namespace brix
