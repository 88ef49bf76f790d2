#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "session/system.h"
#include "terminal/command_line.h"
#include "terminal/terminal_frontend.h"
#include "terminal/terminal_signals.h"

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
    if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
        std::fputs("brix: standard input and output must be an interactive terminal\n", stderr);
        return 2;
    }

    try {
        brix::TerminalFrontend frontend;
        brix::Console console(frontend);
        brix::run_system(console);
        frontend.end();
    } catch (const brix::TerminalError& error) {
        std::fprintf(stderr, "brix: %s\n", error.what());
        return 2;
    } catch (const std::exception& error) {
        // The front end has given the terminal back on its way out of the try block.
        std::fprintf(stderr, "brix: %s\n", error.what());
        return 1;
    }
    if (const int signal = brix::TerminalFrontend::ending_signal()) {
        brix::TerminalSignals::die_of(signal);
    }
    return 0;
}
