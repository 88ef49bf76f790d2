#include <gtest/gtest.h>

#include <string>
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

// --help and --version answer without SDL, which the program does not link: it loads SDL
// for the tones alone, once the first picture is out.
TEST(LeanStart, HelpAndVersionLoadNoSoundLibrary) {
    for (const char* argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        PtySession s(brix_program(), with_loader_log({argument}));
        ASSERT_TRUE(s.wait_exit(Millis{3000}).has_value());
        EXPECT_NE(s.output().find("libtinfo"), std::string::npos);  // the log is there
        EXPECT_NE(s.output().find("brix"), std::string::npos);
        EXPECT_EQ(s.output().find("libSDL2"), std::string::npos);
    }
}

}  // namespace
}  // namespace brix::e2e
