#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>

#include "native_system/run_on.h"
#include "program/command_line.h"
#include "program/private_memory.h"
#include "program/stack_release.h"
#include "sdl_audio/sdl_runtime.h"
#include "sdl_audio/sound_environment.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_signals.h"

int main(int argc, char** argv) {
    const brix::ProgramInfo program{"brix", BRIX_VERSION,
                                    "Kalvorn Inc. Brix in this terminal (at least 80x30)."};
    if (const std::optional<int> status = brix::answer_command_line(program, argc, argv)) {
        return *status;
    }
    if (!brix::keep_memory_private()) {
        std::fprintf(stderr, "brix: cannot keep the password out of core dumps: %s\n",
                     std::strerror(errno));
        return 2;
    }
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fputs("brix: standard input and output must be an interactive terminal\n", stderr);
        return 2;
    }

    // This program owns SDL, for its audio alone; SDL is loaded only when the speaker is
    // opened, after the first picture, and takes these hints then. Its own handlers restore
    // the terminal on SIGINT and SIGTERM; SDL's would turn them into a quit event that
    // nobody reads.
    brix::keep_sound_files_out_of_home();
    const std::shared_ptr<brix::SdlRuntime>& sdl = brix::SdlRuntime::shared();
    sdl->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix");
    bool sound_released = true;
    try {
        brix::TerminalFrontend frontend;
        // The terminal's entry is read; what that took of the stack is not needed again.
        brix::release_stack_below_caller();
        brix::run_on(frontend, sound_released);
    } catch (const brix::TerminalError& error) {
        std::fprintf(stderr, "brix: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        // The front end has given the terminal back on its way out of the try block.
        std::fprintf(stderr, "brix: %s\n", error.what());
        return 1;
    }
    // SDL_Quit also frees the hints, which outlive every subsystem.
    if (sound_released) sdl->quit();
    if (const int signal = brix::TerminalFrontend::ending_signal()) {
        brix::TerminalSignals::die_of(signal);
    }
    return 0;
}
