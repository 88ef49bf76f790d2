#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "session/crypt_password_check.h"
#include "session/system.h"
#include "terminal/command_line.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_signals.h"
#include "tones/sdl_runtime.h"

namespace {

// A password typed at the login is in this process's memory for a while: it must never be
// written to a core file, nor be readable by another process of the same user through
// ptrace or /proc. Not dumpable covers both; a core limit of 0 keeps it so even if a
// library turns dumping back on.
bool keep_memory_private() {
    const rlimit no_core{0, 0};
    return setrlimit(RLIMIT_CORE, &no_core) == 0 && prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

// The system in the terminal; however it ends, the terminal is given back on the way out.
void run_in_terminal(bool& sound_released) {
    brix::TerminalFrontend frontend;
    struct EndOnTheWayOut {
        brix::TerminalFrontend& frontend;
        bool& sound_released;
        ~EndOnTheWayOut() {
            frontend.end();
            sound_released = frontend.sound_released();
        }
    } end_on_the_way_out{frontend, sound_released};
    brix::Console console(frontend);
    const brix::CryptPasswordCheck password_check;
    brix::run_system(console, password_check);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string_view program = "brix";
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (brix::parse_command_line(arguments)) {
        case brix::CommandLineAction::Help:
            std::fputs(brix::usage_text(program).c_str(), stdout);
            return 0;
        case brix::CommandLineAction::Version:
            std::printf("%s %s\n", program.data(), BRIX_VERSION);
            return 0;
        case brix::CommandLineAction::Usage:
            std::fputs(brix::usage_text(program).c_str(), stderr);
            return 2;
        case brix::CommandLineAction::Run: break;
    }
    if (!keep_memory_private()) {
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
    const std::shared_ptr<brix::SdlRuntime>& sdl = brix::SdlRuntime::shared();
    sdl->set_hint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->set_hint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Brix");
    bool sound_released = true;
    try {
        run_in_terminal(sound_released);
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
