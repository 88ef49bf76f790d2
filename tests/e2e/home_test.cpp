#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "e2e/brix_session.h"
#include "e2e/sound_server.h"
#include "support/proc_files.h"

namespace brix::e2e {
namespace {

namespace fs = std::filesystem;

constexpr Millis kEndWithin{3000};
constexpr Millis kOpeningWithin{10000};

// An empty folder of its own for a session's home, removed with everything in it.
class EmptyHome {
public:
    EmptyHome() {
        std::string name = (fs::temp_directory_path() / "brix-home-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        m_path = name;
    }
    EmptyHome(const EmptyHome&) = delete;
    EmptyHome& operator=(const EmptyHome&) = delete;
    ~EmptyHome() { fs::remove_all(m_path); }

    const std::string& path() const { return m_path; }
    // Everything in it, a path a line.
    std::string contents() const {
        std::string listing;
        for (const auto& entry : fs::recursive_directory_iterator(m_path)) {
            listing += entry.path().string() + "\n";
        }
        return listing;
    }

private:
    std::string m_path;
};

// A session whose home, configuration, data, cache, state and temporary folders are all
// the empty home, as a user's session without a runtime folder (su, a container, cron) is:
// the sound library's own files would land there.
SessionOptions in_home(const EmptyHome& home, std::vector<std::string> more) {
    SessionOptions options;
    options.home = home.path();
    options.audio_driver = "pulseaudio";
    options.environment = std::move(more);
    for (const char* folder :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "TMPDIR"}) {
        options.environment.push_back(std::string(folder) + "=" + home.path());
    }
    return options;
}

// The leader's login up to the password, each prompt's tone on the way, then Ctrl+C.
void through_the_tones(PtySession& s) {
    s.send("Vald\r");
    ASSERT_TRUE(s.wait_until([&] { return s.text_at(8, 38, 2) == "? "; }));
    s.send("\r");
    ASSERT_TRUE(s.wait_until_program_waits(kEndWithin));
    s.send("\x03");
    ASSERT_TRUE(s.wait_exit(kEndWithin));
}

TEST(Home, ASessionWithoutASoundServerLeavesNothingInTheHome) {
    const EmptyHome home;
    Brix brix(in_home(home, {}));
    ASSERT_TRUE(brix.started);
    PtySession& s = brix.session;
    // Down to its main thread, the program has given up the speaker it tried to open.
    ASSERT_TRUE(s.wait_until(
        [&] {
            return s.program_waits_for_input() && testing::status_number(s.pid(), "Threads") == 1;
        },
        kOpeningWithin));
    through_the_tones(s);
    EXPECT_EQ(home.contents(), "");
}

TEST(Home, ASessionThatReachesASoundServerLeavesNothingInTheHome) {
    const EmptyHome home;
    SilentSoundServer server;
    ASSERT_TRUE(server.listening());
    Brix brix(in_home(home, {"PULSE_SERVER=" + server.address()}));
    ASSERT_TRUE(brix.started);
    ASSERT_TRUE(server.greeted(kOpeningWithin)) << "the sound library never came";
    through_the_tones(brix.session);
    EXPECT_EQ(home.contents(), "");
}

}  // namespace
}  // namespace brix::e2e
