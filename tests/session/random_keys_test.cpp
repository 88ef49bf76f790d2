// Any key a person can press, in any order, at any screen: the system keeps its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "session/system.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix {
namespace {

// A line as a person might type it at a prompt: mostly a letter that some screen knows,
// sometimes any keys at all, editing keys and keys without a character among them.
void type_random_line(testing::ScriptedFrontend& keys, std::mt19937& random) {
    static constexpr char kLetters[] = "fidnrlcsvpaxFIDNRLCSVX";
    auto pick = [&](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    const Micros soon{1000};
    // Now and then the key that leaves the Clock's loop, which takes every other key.
    if (pick(0, 19) == 0) keys.press_during_wait(keys::kCtrlA, soon);
    if (pick(0, 9) < 8) {
        keys.press_during_wait(
            Key::character(static_cast<std::uint8_t>(kLetters[pick(0, sizeof kLetters - 2)])),
            soon);
    } else {
        for (int n = pick(0, 6); n > 0; --n) {
            const bool scan = pick(0, 3) == 0;
            keys.press_during_wait(scan ? Key::scan_code(static_cast<std::uint8_t>(pick(1, 0x86)))
                                        : Key::character(static_cast<std::uint8_t>(pick(1, 255))),
                                   soon);
        }
    }
    keys.press_during_wait(keys::kEnter, soon);
}

// Desktops of either kind are opened again and again, as the login would, until every
// line has been typed; an Exit that ends the system only starts the next round.
TEST(RandomKeys, NeverBreakTheScreens) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        testing::ScriptedFrontend frontend;
        Console console(frontend);
        for (int i = 0; i < 1500; ++i) type_random_line(frontend, random);
        // A Clock still running at the end is left too: no key would ever end it.
        frontend.press_during_wait(keys::kCtrlA, Micros{1000});

        int deepest = 0;
        for (bool typing = true; typing;) {
            Navigator nav(console, brix_desktops());
            nav.set_session(seed % 2 == 0 ? SessionKind::Member : SessionKind::Guest);
            try {
                nav.open(open_desktop);
            } catch (const SystemEnded&) {
            } catch (const testing::ScriptExhausted&) {
                typing = false;
            }
            deepest = std::max(deepest, nav.deepest());
            const Grid& grid = console.display().grid();
            ASSERT_EQ(grid.rows(), size_of(grid.mode()).rows) << seed;
            ASSERT_EQ(grid.cols(), size_of(grid.mode()).cols) << seed;
        }
        EXPECT_EQ(frontend.keys_left(), 0u) << seed;
        // Keys typed while a tone sounds queue up; a wait that only a fresh key ends, as
        // after the Data Base's "No matches found!", keeps them. Only there may the run
        // stop with keys still queued.
        if (console.keys_waiting() > 0) {
            EXPECT_EQ(testing::text_at(console.display().grid(), 15, 30, 17), "No matches found!")
                << seed;
        }
        EXPECT_LE(deepest, Navigator::kMaxDepth) << seed;
    }
}

}  // namespace
}  // namespace brix
