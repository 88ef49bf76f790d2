// Any key a person can press, in any order, at any screen: the system keeps its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "support/known_password_check.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"
#include "support/typing_frontend.h"
#include "system/system.h"

namespace brix {
namespace {

using testing::text_at;

// Whether the grid shows the text from row r, column c on; false where it has no room.
bool shows(const Grid& grid, int r, int c, std::string_view text) {
    if (r > grid.rows() || c + static_cast<int>(text.size()) - 1 > grid.cols()) return false;
    return text_at(grid, r, c, static_cast<int>(text.size())) == text;
}

// What only a member may see, where it is drawn: the member desktop's Data Base and Top
// secret icons, and the titles of the Data Base and Top Secret windows.
struct MemberOnly {
    int row;
    int col;
    std::string_view text;
};
constexpr MemberOnly kMemberOnly[] = {
    {19, 59, "ata Base"},
    {13, 4, "op secret"},
    {9, 23, "Data Base:"},
    {9, 23, "Top Secret"},
};

// A person at the keyboard: whenever the system wants a key and none is left, a line is
// typed, and every picture the system presents is looked at for what must always hold.
class RandomTypist : public testing::TypingFrontend {
public:
    RandomTypist(std::mt19937& random, int lines) : m_random(random), m_lines_left(lines) {}

    void watch(const Navigator& nav) { m_nav = &nav; }

    int lines_left() const { return m_lines_left; }
    int login_pictures() const { return m_login_pictures; }
    int guest_pictures() const { return m_guest_pictures; }
    int faults() const { return m_faults; }
    const std::string& first_fault() const { return m_first_fault; }

protected:
    void show(const Grid& grid, const GridChanges& changes,
              std::optional<Position> cursor) override {
        TypingFrontend::show(grid, changes, cursor);
        if (grid.rows() != size_of(grid.mode()).rows || grid.cols() != size_of(grid.mode()).cols)
            fault("a grid of the wrong size for its mode");
        if (cursor && (cursor->row < 1 || cursor->row > grid.rows() || cursor->col < 1 ||
                       cursor->col > grid.cols())) {
            fault("the cursor at " + std::to_string(cursor->row) + "," +
                  std::to_string(cursor->col) + " outside the grid");
        }
        const int depth = m_nav->depth();
        if (depth < 1 || depth > Navigator::kMaxDepth)
            fault("a stack of " + std::to_string(depth) + " activations");

        // The login's box with the cursor in one of its fields: only the top level lies
        // below it, however deep the stack was before it last unwound.
        const bool login = shows(grid, 5, 36, "User Login:") && shows(grid, 7, 26, "User Name:");
        m_at_login_name = login && cursor == Position{7, 40};
        if (login && cursor && cursor->row >= 7 && cursor->row <= 9) {
            ++m_login_pictures;
            if (depth != 2) fault("a login over a stack of " + std::to_string(depth));
        }

        // From the picture after the guest notice until the next login, the session is a
        // guest's, and so is every picture shown while the session says so.
        if (login) m_after_guest_notice = false;
        const bool guest_session = m_nav->session() == SessionKind::Guest;
        if (m_after_guest_notice && !guest_session) fault("a member session after the notice");
        if (m_after_guest_notice || guest_session) {
            ++m_guest_pictures;
            for (const MemberOnly& m : kMemberOnly) {
                if (shows(grid, m.row, m.col, m.text))
                    fault("a guest shown \"" + std::string(m.text) + "\"");
            }
        }
        if (shows(grid, 4, 26, "Being a guest you may only go into")) m_after_guest_notice = true;
    }

private:
    // A line is typed when the system waits for one, until the lines run out; now and then
    // one is typed ahead while it waits for a time.
    void type_when_asked() override {
        if (m_lines_left == 0) return;
        --m_lines_left;
        if (m_at_login_name) {
            type_login();
        } else {
            type_random_line();
        }
    }
    bool types_during(Micros) override { return m_lines_left > 0 && pick(0, 49) == 0; }

    int pick(int from, int to) { return std::uniform_int_distribution<int>(from, to)(m_random); }

    void press(Key key) { press_during_wait(key, Micros{1000}); }

    void fault(const std::string& what) {
        if (m_faults++ == 0) m_first_fault = what;
    }

    // Mostly an account that gets in, so that the desktops get their share of the keys;
    // sometimes a login typed at random, which is rejected and ends the system.
    void type_login() {
        // Guests most often, the members now and then.
        static constexpr std::string_view kLogins[] = {"Vald\nLeader\nvortex\n",
                                                       "Vald\nLeader\nvortex\n",
                                                       "Demo user\ntester\nlanterns\n",
                                                       "guest\n",
                                                       "guest\n",
                                                       "guest\n",
                                                       "guest\n",
                                                       "guest\n",
                                                       "guest\n"};
        const int which = pick(0, static_cast<int>(std::size(kLogins)));
        if (which < static_cast<int>(std::size(kLogins))) {
            for (char c : kLogins[static_cast<std::size_t>(which)]) press(testing::key_of(c));
            return;
        }
        for (int line = 0; line < 3; ++line) type_random_line();
    }

    // A line as a person might type it at a prompt: mostly a letter, most often one that
    // some screen knows so that screens open screens, but now and then any letter, in
    // either case; sometimes a few letters, or any keys at all with editing keys and keys
    // without a character among them. Nearly always ended with Enter, never empty.
    void type_random_line() {
        static constexpr std::string_view kKnown = "abcdefgilmnopqrstuvx";
        static constexpr std::string_view kLetters =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        static constexpr Key kEditing[] = {
            keys::kBackspace, keys::kTab,  keys::kEscape, keys::kCtrlA,    keys::kHome,
            keys::kEnd,       keys::kLeft, keys::kRight,  keys::kDelete,   keys::kInsert,
            keys::kUp,        keys::kDown, keys::kPageUp, keys::kPageDown, keys::kF1,
        };
        constexpr int kKnownCount = static_cast<int>(kKnown.size());
        constexpr int kLetterCount = static_cast<int>(kLetters.size());
        constexpr int kEditingCount = static_cast<int>(std::size(kEditing));
        const auto letter = [&] {
            char c = kLetters[static_cast<std::size_t>(pick(0, kLetterCount - 1))];
            if (pick(0, 3) != 0) {
                c = kKnown[static_cast<std::size_t>(pick(0, kKnownCount - 1))];
                if (pick(0, 1) == 0) c = static_cast<char>(c - 'a' + 'A');
            }
            return Key::character(static_cast<std::uint8_t>(c));
        };
        const std::size_t typed = keys_left();
        const int kind = pick(0, 19);
        if (kind < 14) {
            press(letter());
        } else if (kind < 16) {
            for (int n = pick(2, 5); n > 0; --n) press(letter());
        } else {
            for (int n = pick(0, 8); n > 0; --n) {
                switch (pick(0, 3)) {
                    case 0: press(Key::character(static_cast<std::uint8_t>(pick(1, 255)))); break;
                    case 1: press(Key::scan_code(static_cast<std::uint8_t>(pick(1, 0x86)))); break;
                    case 2: press(kEditing[pick(0, kEditingCount - 1)]); break;
                    default: press(letter()); break;
                }
            }
        }
        if (pick(0, 19) != 0 || typed == keys_left()) press(keys::kEnter);
    }

    std::mt19937& m_random;
    int m_lines_left;
    const Navigator* m_nav = nullptr;
    bool m_at_login_name = false;
    bool m_after_guest_notice = false;
    int m_login_pictures = 0;
    int m_guest_pictures = 0;
    int m_faults = 0;
    std::string m_first_fault;
};

// The whole system from its top level, the login under it, again and again: when it
// ends (a rejected login, Exit, Ctrl+C), the next round starts it afresh, until every
// line has been typed.
TEST(RandomKeys, TheWholeSystemFromItsTopLevel) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 random(seed);
        int lines_left = 60;
        int login_pictures = 0;
        int guest_pictures = 0;
        while (lines_left > 0) {
            RandomTypist typist(random, lines_left);
            Console console(typist);
            Navigator nav(console, brix_desktop());
            nav.set_password_check(testing::known_password_check());
            typist.watch(nav);
            try {
                run_top_level(nav);
                // The system ends only through terminate, which ends the front end.
                EXPECT_TRUE(typist.ended()) << seed;
            } catch (const testing::ScriptExhausted&) {
                EXPECT_EQ(typist.lines_left(), 0) << seed << ": time ran out";
            }
            ASSERT_EQ(typist.faults(), 0) << "seed " << seed << ": " << typist.first_fault();
            EXPECT_LE(nav.deepest(), Navigator::kMaxDepth) << seed;
            login_pictures += typist.login_pictures();
            guest_pictures += typist.guest_pictures();
            lines_left = std::min(lines_left - 1, typist.lines_left());
        }
        // The checks above looked at logins and at guests' pictures, not at nothing.
        EXPECT_GT(login_pictures, 0) << seed;
        EXPECT_GT(guest_pictures, 0) << seed;
    }
}

// Desktops of either kind opened again and again, as the login would, for many more
// keys than the logins leave time for: each run that returns leaves the stack at the
// top level, and an Exit that ends the system only starts the next one, on the same
// keyboard and screen.
TEST(RandomKeys, DesktopsOpenedAgainAndAgain) {
    for (unsigned seed = 1; seed <= 16; ++seed) {
        std::mt19937 random(seed);
        RandomTypist typist(random, 1000);
        int deepest = 1;
        for (bool typing = true; typing;) {
            testing::OneRun run(typist);
            Console console(run);
            for (bool running = true; running && typing;) {
                Navigator nav(console, brix_desktop());
                typist.watch(nav);
                nav.set_session(seed % 2 == 0 ? SessionKind::Member : SessionKind::Guest);
                try {
                    nav.open(open_desktop);
                    EXPECT_EQ(nav.depth(), 1) << seed;
                } catch (const SystemEnded&) {
                    running = false;
                } catch (const testing::ScriptExhausted&) {
                    typing = false;
                }
                ASSERT_EQ(typist.faults(), 0) << "seed " << seed << ": " << typist.first_fault();
                deepest = std::max(deepest, nav.deepest());
            }
        }
        EXPECT_EQ(typist.lines_left(), 0) << seed << ": time ran out";
        EXPECT_LE(deepest, Navigator::kMaxDepth) << seed;
        EXPECT_EQ(typist.login_pictures(), 0) << seed;
        if (seed % 2 == 1) {
            EXPECT_GT(typist.guest_pictures(), 0) << seed;
        }
    }
}

}  // namespace
}  // namespace brix
