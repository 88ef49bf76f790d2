// The members' area within whole sessions: its loops keep the stack flat, and a guest
// never reaches it.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "support/picture.h"
#include "support/scripted_frontend.h"
#include "support/system_run.h"
#include "system/system.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::ScriptedFrontend;
using testing::SystemRun;

// A round trip that comes back to where it started, from the member desktop's prompt
// or from a screen of the area.
struct Loop {
    const char* name;
    std::string_view start;  // typed once at the member desktop
    void (*round)(ScriptedFrontend&);
};

// GoogleTest looks for this name to print a parameter.
void PrintTo(const Loop& loop, std::ostream* out) {  // NOLINT(readability-identifier-naming)
    *out << loop.name;
}

// The keys that end the pages' waits are pressed while the pages show. Each must come
// after the tone that its page sounds just before the wait, or that tone's wait takes it
// and the page waits on for another. The projects round has a tone of the menu's and
// one of the page's before its key; each user page one of its own.
constexpr Micros kAfterMenuAndPageTones = 250ms;
constexpr Micros kAfterPageTone = 150ms;

constexpr Loop kLoops[] = {
    {"RecordCardB", "d\n", [](ScriptedFrontend& k) { k.type("Vald\nb\nd\n"); }},
    // The key that ends the page is the fresh menu's first.
    {"ProjectsPage", "t\np\n",
     [](ScriptedFrontend& k) { k.press_during_wait("p\n", kAfterMenuAndPageTones); }},
    // The three keys make the fresh menu's line " u".
    {"UserPages", "t\nu\n",
     [](ScriptedFrontend& k) {
         for (std::string_view key : {" ", "u", "\n"}) k.press_during_wait(key, kAfterPageTone);
     }},
    {"Qbasic", "t\nm\n", [](ScriptedFrontend& k) { k.type("q\nt\nm\n"); }},
    {"MemberFiles", "t\nm\n", [](ScriptedFrontend& k) { k.type("f\n\nt\nm\n"); }},
};

int deepest_after(const Loop& loop, int rounds) {
    SystemRun run;
    testing::at_member_desktop(run, loop.start);
    for (int i = 0; i < rounds; ++i) loop.round(run.keys());
    EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
    EXPECT_EQ(run.keys().keys_left(), 0u);
    EXPECT_EQ(run.console().keys_waiting(), 0u);  // every round was made
    return run.nav().deepest();
}

class MembersLoop : public ::testing::TestWithParam<Loop> {};

TEST_P(MembersLoop, GoingRoundAHundredThousandTimesLeavesTheStackAsDeepAsOnce) {
    const int once = deepest_after(GetParam(), 1);
    EXPECT_EQ(deepest_after(GetParam(), 100'000), once);
    EXPECT_LE(once, 4);  // the top level, the login, a desktop, and Member Files'
}

INSTANTIATE_TEST_SUITE_P(MembersArea, MembersLoop, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

// Watches every picture the user is shown for the titles of the members' windows, which
// all stand on row 9.
class WatchingFrontend : public ScriptedFrontend {
public:
    int members_pictures() const { return m_members_pictures; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        ScriptedFrontend::show(grid, changes, cursor);
        if (grid.rows() < 9) return;
        const std::string shown = testing::row_text(grid, 9);
        for (std::string_view title : {"Data Base", "Top Secret", "Top secret",
                                       "Pirrel:", "All User Names", "member's programs"}) {
            if (shown.find(title) != std::string::npos) ++m_members_pictures;
        }
    }

private:
    int m_members_pictures = 0;
};

// Mostly a letter of any screen in either case, sometimes any keys at all.
void type_random_line(ScriptedFrontend& keys, std::mt19937& random) {
    auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const Micros soon{1000};
    // Now and then the key that leaves the Clock's loop, which takes every other key.
    if (pick(0, 19) == 0) keys.press_during_wait(keys::kCtrlA, soon);
    if (pick(0, 9) < 8) {
        const char letter = static_cast<char>(pick(0, 1) == 0 ? pick('a', 'z') : pick('A', 'Z'));
        keys.press_during_wait(std::string(1, letter), soon);
    } else {
        for (int n = pick(0, 8); n > 0; --n) {
            keys.press_during_wait(Key::character(static_cast<std::uint8_t>(pick(32, 126))), soon);
        }
    }
    keys.press_during_wait(keys::kEnter, soon);
}

int members_pictures_in_random_session(SessionKind kind, unsigned seed) {
    std::mt19937 random(seed);
    WatchingFrontend frontend;
    for (int i = 0; i < 1500; ++i) type_random_line(frontend, random);
    // A Clock still running at the end is left too: no other key would ever end it.
    frontend.press_during_wait(keys::kCtrlA, Micros{1000});

    // Desktops of the kind are opened again and again, as the login would; an Exit that
    // ends the system only starts the next one, on the same keyboard and screen.
    for (bool typing = true; typing;) {
        testing::OneRun run(frontend);
        Console console(run);
        for (bool running = true; running && typing;) {
            Navigator nav(console, brix_desktop());
            nav.set_session(kind);
            try {
                nav.open(open_desktop);
            } catch (const SystemEnded&) {
                running = false;
            } catch (const testing::ScriptExhausted&) {
                typing = false;
            }
        }
    }
    // Every line was typed at some screen: a key is only taken by a wait of the system.
    EXPECT_EQ(frontend.keys_left(), 0u);
    return frontend.members_pictures();
}

// "d" and "t" above all: at every guest desktop, and at every screen that goes back to
// one. The same lines in a member session show that the watch sees the windows.
TEST(MembersArea, AGuestNeverSeesIt) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(members_pictures_in_random_session(SessionKind::Guest, seed), 0);
        EXPECT_GT(members_pictures_in_random_session(SessionKind::Member, seed), 0);
    }
}

}  // namespace
}  // namespace brix
