/*
 * Runs parse_command_line over short argument lists and checks that only an empty list or one
 * exact long option gets an answer other than Usage.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace brix {
namespace {

TEST(CommandLine, TakesOnlyHelpAndVersion) {
    using Args = std::vector<std::string_view>;
    const struct {
        Args arguments;
        CommandLineAction expected;
    } cases[] = {
        {{}, CommandLineAction::Run},
        {{"--help"}, CommandLineAction::Help},
        {{"--version"}, CommandLineAction::Version},
        {{"-h"}, CommandLineAction::Usage},
        {{"--help", "--version"}, CommandLineAction::Usage},
        {{"file.txt"}, CommandLineAction::Usage},
        {{""}, CommandLineAction::Usage},
    };
    for (const auto& c : cases) {
        // The first argument labels a failed case; the empty list needs its own label, since it
        // has no arguments[0] to read.
        EXPECT_EQ(parse_command_line(c.arguments), c.expected)
            << (c.arguments.empty() ? "(none)" : c.arguments[0]);
    }
}

}  // namespace
}  // namespace brix
