#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "native_system/run_on.h"
#include "pixels/console_font.h"
#include "program/command_line.h"
#include "program/private_memory.h"
#include "sdl_audio/sdl_runtime.h"
#include "sdl_audio/sound_environment.h"
#include "window/window_clock.h"
#include "window/window_frontend.h"

namespace {

struct Fonts {
    brix::ConsoleFont tall;
    brix::ConsoleFont short_cells;
};

}  // namespace

int main(int argc, char** argv) {
    const brix::ProgramInfo program{"brix-window", BRIX_VERSION,
                                    "Kalvorn Inc. Brix in a 640x480 window of its own."};
    if (const std::optional<int> status = brix::answer_command_line(program, argc, argv)) {
        return *status;
    }
    if (!brix::keep_memory_private()) {
        std::fprintf(stderr, "brix-window: cannot keep the password out of core dumps: %s\n",
                     std::strerror(errno));
        return 2;
    }
    std::optional<Fonts> fonts;
    try {
        fonts.emplace(Fonts{brix::find_console_font(16), brix::find_console_font(8)});
    } catch (const brix::FontError& error) {
        std::fprintf(stderr, "brix-window: %s\n", error.what());
        return 2;
    }

    // This program owns SDL, for its window and its audio. SDL is loaded here, before the
    // window, so that every hint is given on this thread before any part of SDL starts.
    // SDL's own handlers of SIGINT and SIGTERM close the window, which ends the system.
    brix::keep_sound_files_out_of_home();
    const std::shared_ptr<brix::SdlRuntime>& sdl = brix::SdlRuntime::shared();
    sdl->set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix");
    // A real display only: without one, SDL would fall back to its offscreen driver and run
    // Brix where nobody sees it. SDL_VIDEODRIVER still chooses another, as the tests do.
    sdl->set_hint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
    // A shell waiting at its prompt is no reason to keep the screen awake.
    sdl->set_hint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    sdl->load();
    bool sound_released = true;
    brix::SystemWindowClock clock;
    try {
        brix::WindowFrontend frontend(fonts->tall.font, fonts->short_cells.font, clock);
        brix::run_on(frontend, sound_released);
    } catch (const brix::WindowError& error) {
        std::fprintf(stderr, "brix-window: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "brix-window: %s\n", error.what());
        return 1;
    }
    // SDL_Quit also frees the hints, which outlive every subsystem.
    if (sound_released) sdl->quit();
    return 0;
}
