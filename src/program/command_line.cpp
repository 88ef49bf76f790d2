/*
 * Decides from a program's arguments whether it runs at all. The arguments after the program's
 * name are sorted into one action, which is then either answered with printed text and an exit
 * status, or left to the caller as an empty result that means to go on.
 */
#include "program/command_line.h"

#include <cstdio>
#include <vector>

namespace brix {

CommandLineAction parse_command_line(std::span<const std::string_view> arguments) {
    if (arguments.empty()) return CommandLineAction::Run;
    if (arguments.size() == 1 && arguments[0] == "--help") return CommandLineAction::Help;
    if (arguments.size() == 1 && arguments[0] == "--version") return CommandLineAction::Version;
    // Options count only alone, so `--help --version` together ends here too.
    return CommandLineAction::Usage;
}

std::string usage_text(std::string_view program, std::string_view summary) {
    std::string text = "Usage: ";
    text += program;
    text += " [--help | --version]\n";
    text += summary;
    text +=
        "\n"
        "  --help     show this text and exit\n"
        "  --version  show the version and exit\n";
    return text;
}

std::optional<int> answer_command_line(const ProgramInfo& program, int argc, char** argv) {
    // With an argc of 0 there is no program name to skip, and the list is simply empty.
    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    switch (parse_command_line(arguments)) {
        case CommandLineAction::Help:
            std::fputs(usage_text(program.name, program.summary).c_str(), stdout);
            return 0;
        case CommandLineAction::Version:
            // A string_view need not end in a null byte, so its length goes along as the
            // precision.
            std::printf("%.*s %.*s\n", static_cast<int>(program.name.size()), program.name.data(),
                        static_cast<int>(program.version.size()), program.version.data());
            return 0;
        case CommandLineAction::Usage:
            std::fputs(usage_text(program.name, program.summary).c_str(), stderr);
            return 2;
        case CommandLineAction::Run: break;
    }
    return std::nullopt;
}

}  // namespace brix
