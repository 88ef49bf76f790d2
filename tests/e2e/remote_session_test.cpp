#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "e2e/brix_session.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

struct Session {
    const char* name;
    std::vector<std::string> environment;
    bool over_ssh;
    friend std::ostream& operator<<(std::ostream& os, const Session& s) { return os << s.name; }
};

// sshd sets both variables in every session it starts; either alone is enough, an empty one
// is none.
const Session sessions[] = {
    {"local", {}, false},
    {"ssh_connection", {"SSH_CONNECTION=192.0.2.7 50022 192.0.2.1 22"}, true},
    {"ssh_tty", {"SSH_TTY=/dev/pts/3"}, true},
    {"empty_ssh_variables", {"SSH_CONNECTION=", "SSH_TTY="}, false},
};

class RemoteSession : public ::testing::TestWithParam<Session> {};

// By the Find dialog's answer the login's and the menus' prompt tones, the greeting and
// the failure's low tone have sounded. Under SSH the sound library was never loaded and
// the failure alone rang the terminal's bell; elsewhere SDL plays them all, and the bell
// never rings.
TEST_P(RemoteSession, RingsTheBellForAFailureAloneAndLoadsNoSoundLibrary) {
    SessionOptions options;
    options.environment = GetParam().environment;
    PtySession s(brix_program(), options);
    ASSERT_TRUE(in_find_answer_wait(s));
    const auto maps = [&] { return testing::proc_file(s.pid(), "maps").value_or(""); };
    ASSERT_NE(maps().find("libtinfo"), std::string::npos) << "the mappings cannot be read";
    const auto sdl_loaded = [&] { return maps().find("libSDL2") != std::string::npos; };
    const auto bells = std::ranges::count(s.output(), '\a');
    if (GetParam().over_ssh) {
        EXPECT_FALSE(sdl_loaded());
        EXPECT_EQ(bells, 1);
    } else {
        EXPECT_TRUE(s.wait_until(sdl_loaded));
        EXPECT_EQ(bells, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sessions, RemoteSession, ::testing::ValuesIn(sessions),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace brix::e2e
