#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brix {

enum class CommandLineAction { Run, Help, Version, Usage };

// The program takes no arguments beyond --help and --version.
CommandLineAction parse_command_line(std::span<const std::string_view> arguments);

std::string usage_text(std::string_view program);

}  // namespace brix
