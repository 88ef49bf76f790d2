// The cost of turning the grid into pixels, which every present of a pixel front end pays:
// a whole desktop drawn afresh, a single changed cell, and an update that finds nothing.
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "console/display.h"
#include "pixel_picture/pixel_picture.h"
#include "pixels/console_font.h"

namespace brix {
namespace {

void blocks(Display& display, int row, int col, Colour colour, int count) {
    display.locate(row, col);
    display.set_colour(colour);
    for (int i = 0; i < count; ++i) display.write_char(kFullBlock);
}

// Much like the member desktop: rows of blocks, icons with shade shadows, texts.
Grid desktop(Mode mode, Colour background) {
    Display display(mode);
    const int cols = display.grid().cols();
    blocks(display, 1, 1, 3, cols);
    blocks(display, 2, 1, 15, cols);
    for (int row = 3; row < display.grid().rows(); ++row) blocks(display, row, 1, background, cols);
    display.locate(1, 30 * cols / 80);
    display.set_colour(14);
    display.print_text("Kalvorn Inc. Brix");
    for (int icon = 0; icon < 5; ++icon) {
        const int left = 3 + icon * 14 * cols / 80;
        blocks(display, 15, left, 11, 7);
        display.locate(16, left + 7);
        display.write_char(kMediumShade);
        display.locate(17, left + 1);
        for (int i = 0; i < 7; ++i) display.write_char(kMediumShade);
        display.locate(18, left + 1);
        display.print_text("Label");
    }
    return display.grid();
}

// The installed fonts, read once; without them the benchmarks say so and do nothing.
const std::optional<PixelPicture>& installed_picture() {
    static const std::optional<PixelPicture> picture = []() -> std::optional<PixelPicture> {
        try {
            return PixelPicture(find_console_font(16).font, find_console_font(8).font);
        } catch (const FontError&) {
            return std::nullopt;
        }
    }();
    return picture;
}

// Every cell of the desktop changes, blanks to blocks and everything to another colour, so
// each update draws all 2400 cells (1000 in mode 13).
void full_desktop(benchmark::State& state, Mode mode) {
    if (!installed_picture()) return state.SkipWithError("no console font installed");
    PixelPicture picture = *installed_picture();
    Grid frames[2] = {desktop(mode, 7), desktop(mode, 1)};
    for (int row = 1; row <= frames[1].rows(); ++row) {
        for (int col = 1; col <= frames[1].cols(); ++col) {
            Cell cell = frames[1].at(row, col);
            if (cell.glyph == kBlank) cell.glyph = kFullBlock;
            if (cell.colour == frames[0].at(row, col).colour) cell.colour ^= 8;
            frames[1].set(row, col, cell);
        }
    }
    PresentedPicture presented;
    picture.update(frames[0], presented.present(frames[0]));
    std::size_t i = 0;
    while (state.KeepRunning()) {
        const Grid& frame = frames[++i % 2];
        const auto& changes = picture.update(frame, presented.present(frame));
        benchmark::DoNotOptimize(changes.rects.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * frames[0].rows() *
                            frames[0].cols());
}
BENCHMARK_CAPTURE(full_desktop, mode_12, Mode::Vga12);
BENCHMARK_CAPTURE(full_desktop, mode_13, Mode::Vga13);

// A typed character or a clock digit: one cell of the desktop changes. The console's record
// of the change is counted in.
void one_cell(benchmark::State& state) {
    if (!installed_picture()) return state.SkipWithError("no console font installed");
    PixelPicture picture = *installed_picture();
    PresentedPicture presented;
    Grid grid = desktop(Mode::Vga12, 7);
    picture.update(grid, presented.present(grid));
    std::uint8_t digit = 0;
    while (state.KeepRunning()) {
        grid.set(2, 78, {static_cast<std::uint8_t>('0' + digit), 2});
        digit = static_cast<std::uint8_t>((digit + 1) % 10);
        const auto& changes = picture.update(grid, presented.present(grid));
        benchmark::DoNotOptimize(changes.rects.data());
    }
}
BENCHMARK(one_cell);

// A screen that polls the keyboard draws the same grid again: the console's record finds
// nothing changed, and the picture is not updated at all.
void unchanged(benchmark::State& state) {
    if (!installed_picture()) return state.SkipWithError("no console font installed");
    PixelPicture picture = *installed_picture();
    PresentedPicture presented;
    const Grid grid = desktop(Mode::Vga12, 7);
    picture.update(grid, presented.present(grid));
    while (state.KeepRunning()) {
        const GridChanges changes = presented.present(grid);
        if (changes.any()) picture.update(grid, changes);
        benchmark::DoNotOptimize(changes.any());
    }
}
BENCHMARK(unchanged);

}  // namespace
}  // namespace brix
