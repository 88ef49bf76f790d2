#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace brix {

enum class CommandLineAction { Run, Help, Version, Usage };

// Each program takes no arguments beyond --help and --version.
CommandLineAction parse_command_line(std::span<const std::string_view> arguments);

// The help text: how to call the program, what it is (`summary`, one line), the options.
std::string usage_text(std::string_view program, std::string_view summary);

// Everything a program's main does with its arguments: prints the help or the version and
// gives the exit status, or nothing when the program is to run.
struct ProgramInfo {
    std::string_view name;
    std::string_view version;
    std::string_view summary;
};
std::optional<int> answer_command_line(const ProgramInfo& program, int argc, char** argv);

}  // namespace brix
