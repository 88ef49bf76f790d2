/*
 * Sorts the program's arguments into one of four actions by exact match and builds the usage text,
 * printing nothing itself.
 */
#include "terminal/command_line.h"

namespace brix {

CommandLineAction parse_command_line(std::span<const std::string_view> arguments) {
    if (arguments.empty()) return CommandLineAction::Run;
    if (arguments.size() == 1 && arguments[0] == "--help") return CommandLineAction::Help;
    if (arguments.size() == 1 && arguments[0] == "--version") return CommandLineAction::Version;
    // Anything else ends here, even --help followed by a second argument.
    return CommandLineAction::Usage;
}

std::string usage_text(std::string_view program) {
    std::string text = "Usage: ";
    text += program;
    text +=
        " [--help | --version]\n"
        "Kalvorn Inc. Brix in this terminal (at least 80x30).\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n";
    return text;
}

}  // namespace brix
