#include "e2e/pty_session.h"

#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <optional>
#include <ostream>
#include <string>

namespace brix::e2e {
namespace {

struct SplitOutput {
    const char* name;
    // What the program writes before it waits for a line, and after; in printf's escapes.
    const char* first;
    const char* second;
    const char* shown;  // the first cells of the top row
    friend std::ostream& operator<<(std::ostream& os, const SplitOutput& s) { return os << s.name; }
};

const SplitOutput split_outputs[] = {
    {"two_bytes", R"(a\303)", R"(\251b)", "aéb"},
    {"three_bytes_after_one", R"(a\342)", R"(\226\210)", "a█"},
    {"three_bytes_after_two", R"(a\342\226)", R"(\210)", "a█"},
    {"four_bytes_after_three", R"(a\360\237\216)", R"(\262x)", "a🎲x"},
    // Cut short by a control sequence: the start is no character, as in one read.
    {"cut_short", R"(a\342\226)", R"(\033[1mz)", "az"},
};

class SplitRead : public ::testing::TestWithParam<SplitOutput> {};

// The terminal shows what the program wrote however its output was split between reads:
// here the program waits for a line between the two parts, so that the test reads them
// apart.
TEST_P(SplitRead, ShowsTheSameCharacters) {
    SessionOptions options;
    options.arguments = {"-c", R"(stty -echo; printf "$1"; read line; printf "$2")", "sh",
                         GetParam().first, GetParam().second};
    PtySession s("/bin/sh", options);
    ASSERT_TRUE(s.wait_until([&] {
        const std::optional<PtySession::SystemCall> call = s.system_call();
        return call && call->number == SYS_read;
    }));
    while (s.pump(Millis{0})) {
    }
    const std::size_t first_part = s.output().size();
    s.send("\n");
    ASSERT_TRUE(s.wait_exit(kPatience));
    ASSERT_GT(s.output().size(), first_part);
    EXPECT_EQ(s.row_text(1), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Parts, SplitRead, ::testing::ValuesIn(split_outputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
