#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/brix_session.h"

namespace brix::e2e {
namespace {

// The dynamic loader tells on standard error which libraries it looks for.
SessionOptions with_loader_log(std::vector<std::string> arguments = {}) {
    SessionOptions options;
    options.arguments = std::move(arguments);
    options.environment = {"LD_DEBUG=libs"};
    return options;
}

// The program's own output: what is left when the loader's lines, each of which starts
// with the process's number and a colon, are taken out.
std::string without_loader_lines(std::string_view output) {
    std::string kept;
    for (std::size_t at = 0; at < output.size();) {
        const std::size_t end = std::min(output.find('\n', at), output.size() - 1) + 1;
        const std::string_view line = output.substr(at, end - at);
        const std::size_t number = line.find_first_not_of(' ');
        const std::size_t colon = line.find_first_not_of("0123456789", number);
        const bool loaders = number != std::string_view::npos && colon != number &&
                             colon != std::string_view::npos && line[colon] == ':';
        if (!loaders) kept += line;
        at = end;
    }
    return kept;
}

// --help and --version answer without SDL, which the program does not link: it loads SDL
// for the tones alone, once the first picture is out.
TEST(LeanStart, HelpAndVersionLoadNoSoundLibrary) {
    struct Case {
        const char* argument;
        std::string answer;  // how the program's output begins
    };
    for (const Case& c : {Case{"--help", "Usage: brix"}, Case{"--version", "brix " BRIX_VERSION}}) {
        SCOPED_TRACE(c.argument);
        PtySession s(brix_program(), with_loader_log({c.argument}));
        ASSERT_TRUE(s.wait_exit(kPatience).has_value());
        EXPECT_NE(s.output().find("libtinfo"), std::string::npos);  // the log is there
        const std::string answer = without_loader_lines(s.output());
        EXPECT_TRUE(answer.starts_with(c.answer)) << answer;
        EXPECT_EQ(s.output().find("libSDL2"), std::string::npos);
    }
}

}  // namespace
}  // namespace brix::e2e
