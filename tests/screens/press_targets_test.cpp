#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "navigation/navigation.h"
#include "support/known_password_check.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"
#include "support/system_run.h"
#include "system/system.h"

namespace brix {
namespace {

using namespace std::chrono_literals;
using testing::kLeaderLogin;
using testing::screen_text;
using testing::ScriptedFrontend;
using testing::ScriptExhausted;

// A label as the screen's table draws it, and the keys that open what it names.
struct Label {
    int row;
    int first_col;
    int last_col;
    std::string_view keys;
};

// What the cells show and what the speaker played: two runs that agree on both are the
// same to the user.
struct Outcome {
    Grid grid;
    std::vector<testing::ToneRecord> tones;
};

// Remembers what a press would do at some cells while the system waits for a key that the
// script does not have, at the last such wait: what a front end asks to show its hand.
class ProbingFrontend : public ScriptedFrontend {
public:
    std::vector<Position> probes;
    std::vector<Press> seen;

protected:
    Input read_key(Micros deadline) override {
        if (keys_left() == 0 && deadline > now()) {
            seen.clear();
            for (Position cell : probes) seen.push_back(press_at(cell));
        }
        return ScriptedFrontend::read_key(deadline);
    }
};

// The whole system from its start, the script written by `script`, run until it waits for
// more or ends.
Outcome run_system(const std::function<void(ProbingFrontend&)>& script,
                   ProbingFrontend* probing = nullptr) {
    ProbingFrontend own;
    ProbingFrontend& frontend = probing ? *probing : own;
    script(frontend);
    Console console(frontend);
    Navigator nav(console, brix_desktop());
    nav.set_password_check(testing::known_password_check());
    try {
        run_top_level(nav);
    } catch (const ScriptExhausted&) {
    }
    return {console.display().grid(), frontend.tones()};
}

// The leader's login, then `keys` at the member desktop; Escape, which changes nothing at
// an empty prompt, ends the wait at "APPROVED!".
void to_member_screen(ProbingFrontend& keys, std::string_view typed) {
    keys.type(kLeaderLogin);
    keys.press_during_wait(keys::kEscape, 1s);
    keys.type(typed);
}

// A press comes a second into the screen's read, after any tone before it.
constexpr Micros kPressDelay = 1s;

void expect_same(const Outcome& pressed, const Outcome& typed) {
    EXPECT_TRUE(pressed.grid.same_cells(typed.grid)) << "pressed:\n"
                                                     << screen_text(pressed.grid) << "typed:\n"
                                                     << screen_text(typed.grid);
    EXPECT_EQ(pressed.tones, typed.tones);
}

// Every screen that reads a command with labels on it, reached from the member desktop by
// the keys typed there, and its labels.
struct ScreenCase {
    std::string_view name;
    std::string_view reach;
    std::vector<Label> labels;
};

const std::vector<ScreenCase>& screen_cases() {
    static const std::vector<ScreenCase> cases = {
        {"member desktop",
         "",
         {{2, 2, 5, "F"},
          {2, 9, 15, "i"},
          {2, 19, 22, "p"},
          {19, 4, 8, "G"},
          {19, 26, 29, "M"},
          {19, 37, 48, "A"},
          {19, 58, 66, "D"},
          {13, 3, 12, "T"}}},
        {"File menu",
         "f\n",
         {{3, 5, 8, "F"}, {4, 5, 10, "R"}, {5, 5, 7, "N"}, {6, 5, 10, "D"}, {7, 5, 8, "x"}}},
        {"Exit confirmation", "f\nx\n", {{16, 29, 29, "y"}, {16, 34, 34, "n"}}},
        {"Options menu",
         "i\n",
         {{3, 12, 17, "l"}, {4, 12, 19, "C"}, {5, 12, 20, "d"}, {6, 12, 17, "f"}}},
        {"Config", "i\nf\n", {{8, 12, 23, "S"}, {9, 12, 23, "V"}}},
        {"Sound config", "i\nf\ns\n", {{8, 12, 19, "P"}, {9, 12, 24, "S"}}},
        {"Video config", "i\nf\nv\n", {{8, 12, 26, "A"}, {9, 12, 23, "V"}}},
        {"Help menu", "p\n", {{3, 22, 25, "l"}, {4, 22, 31, "U"}, {5, 22, 26, "b"}}},
        {"Help", "p\nl\n", {{13, 30, 41, "b"}}},
        {"Using Help", "p\nu\n", {{13, 30, 41, "b"}}},
        {"About", "p\nb\n", {{12, 27, 39, "b"}}},
        {"Main window", "m\n", {{17, 17, 21, "l"}, {17, 25, 29, "S"}, {17, 33, 39, "D"}}},
        {"Files window", "m\nl\n", {{16, 43, 54, "b"}}},
        {"Setup window", "m\ns\n", {{16, 35, 46, "b"}}},
        {"Display window", "m\nd\n", {{10, 34, 45, "b"}}},
        {"Applications window", "a\n", {{16, 17, 20, "a"}, {16, 25, 28, "T"}, {16, 34, 38, "C"}}},
        {"Clock", "a\nc\n", {{9, 19, 52, "\001b"}}},
        {"Draw", "a\na\n", {{4, 3, 6, "f"}}},
        {"Type's SAVE? box", "a\nt\n\n", {{12, 5, 7, "e"}, {12, 11, 12, "N"}, {12, 16, 19, "Q"}}},
        {"Games window", "g\n", {{14, 17, 24, "o"}, {15, 36, 47, "b"}}},
        {"Solitare", "g\no\n", {{4, 3, 6, "l"}}},
        {"Deal/Exit menu", "g\no\nl\n", {{5, 5, 8, "D"}, {6, 5, 8, "E"}}},
        {"dealt Solitare", "g\no\nl\nd\n", {{4, 3, 6, "l"}}},
        {"Data Base card", "d\nVald\n", {{17, 20, 35, "n"}, {17, 37, 46, "b"}}},
        {"Top Secret menu", "t\n", {{12, 16, 33, "P"}, {13, 16, 29, "U"}, {14, 16, 30, "M"}}},
        {"member programs", "t\nm\n", {{12, 17, 28, "F"}, {13, 17, 22, "Q"}}},
    };
    return cases;
}

bool inside(const std::vector<Label>& labels, Position cell) {
    for (const Label& l : labels) {
        if (cell.row == l.row && cell.col >= l.first_col && cell.col <= l.last_col) return true;
    }
    return false;
}

// What typing a label's keys and Enter leads to, `before` whatever comes first.
Outcome typed(const ScreenCase& screen, std::string_view keys,
              std::optional<Position> before = std::nullopt) {
    return run_system([&](ProbingFrontend& f) {
        to_member_screen(f, screen.reach);
        if (before) f.press_during_wait(*before, kPressDelay);
        f.press_during_wait(std::string(keys) + "\n", before ? Micros{0} : kPressDelay);
    });
}

Outcome pressed(const ScreenCase& screen, Position cell) {
    return run_system([&](ProbingFrontend& f) {
        to_member_screen(f, screen.reach);
        f.press_during_wait(cell, kPressDelay);
    });
}

TEST(PressTargets, APressOnEitherEndOfALabelDoesWhatTypingItsKeysDoes) {
    for (const ScreenCase& screen : screen_cases()) {
        for (const Label& label : screen.labels) {
            SCOPED_TRACE(std::string(screen.name) + ", label typing " + std::string(label.keys));
            const Outcome by_keys = typed(screen, label.keys);
            expect_same(pressed(screen, {label.row, label.first_col}), by_keys);
            expect_same(pressed(screen, {label.row, label.last_col}), by_keys);
        }
    }
}

// A press just beside a label, or on a label of the desktop that a window hides or that
// is picture while the window reads, types nothing: the keys typed after it give what
// they give alone.
TEST(PressTargets, APressBesideALabelOrOnTheDesktopAroundAWindowDoesNothing) {
    const std::vector<Label>& desktop = screen_cases().front().labels;
    for (const ScreenCase& screen : screen_cases()) {
        const Label& first = screen.labels.front();
        const Outcome by_keys = typed(screen, first.keys);
        std::vector<Position> beside;
        for (const Label& label : screen.labels) {
            beside.push_back({label.row, label.first_col - 1});
            beside.push_back({label.row, label.last_col + 1});
        }
        if (screen.reach != "") {
            for (const Label& label : desktop) beside.push_back({label.row, label.first_col});
        }
        for (Position cell : beside) {
            if (inside(screen.labels, cell)) continue;
            SCOPED_TRACE(std::string(screen.name) + ": row " + std::to_string(cell.row) +
                         ", column " + std::to_string(cell.col));
            expect_same(typed(screen, first.keys, cell), by_keys);
        }
    }
}

// While a screen reads its command, a front end is told which cells are targets, for its
// hand cursor: every label cell, and no cell beside one.
TEST(PressTargets, TheFrontEndSeesTheTargetsOfTheScreenThatReads) {
    for (const ScreenCase& screen : screen_cases()) {
        SCOPED_TRACE(screen.name);
        ProbingFrontend frontend;
        for (const Label& label : screen.labels) {
            for (int col = label.first_col - 1; col <= label.last_col + 1; ++col) {
                frontend.probes.push_back({label.row, col});
            }
        }
        run_system([&](ProbingFrontend& f) { to_member_screen(f, screen.reach); }, &frontend);
        ASSERT_EQ(frontend.seen.size(), frontend.probes.size());
        for (std::size_t i = 0; i < frontend.probes.size(); ++i) {
            const Position cell = frontend.probes[i];
            const bool target = inside(screen.labels, cell);
            EXPECT_EQ(frontend.seen[i].kind, target ? Press::Kind::Keys : Press::Kind::Nothing)
                << "row " << cell.row << ", column " << cell.col;
        }
    }
}

// The guest's desktop has the member desktop's labels but those of the members' area.
TEST(PressTargets, TheGuestDesktopsLabelsAreItsCommands) {
    const std::vector<Label> guest_labels = {{2, 2, 5, "F"},  {2, 9, 15, "i"},   {2, 19, 22, "p"},
                                             {19, 4, 8, "G"}, {19, 26, 29, "M"}, {19, 37, 48, "A"}};
    const auto to_guest_desktop = [](ProbingFrontend& f) {
        f.type("guest\n");
        f.press_during_wait(keys::kEscape, 1s);  // at the greeting
        f.press_during_wait(keys::kEscape, 1s);  // at the notice
    };
    for (const Label& label : guest_labels) {
        SCOPED_TRACE(std::string(label.keys));
        const Outcome by_keys = run_system([&](ProbingFrontend& f) {
            to_guest_desktop(f);
            f.press_during_wait(std::string(label.keys) + "\n", kPressDelay);
        });
        for (int col : {label.first_col, label.last_col}) {
            expect_same(run_system([&](ProbingFrontend& f) {
                            to_guest_desktop(f);
                            f.press_during_wait(Position{label.row, col}, kPressDelay);
                        }),
                        by_keys);
        }
    }
    // The members' labels are not drawn for a guest: their cells are grey picture.
    const Outcome by_keys = run_system([&](ProbingFrontend& f) {
        to_guest_desktop(f);
        f.press_during_wait("g\n", kPressDelay);
    });
    for (Position cell : {Position{19, 58}, Position{13, 3}}) {
        expect_same(run_system([&](ProbingFrontend& f) {
                        to_guest_desktop(f);
                        f.press_during_wait(cell, kPressDelay);
                        f.press_during_wait("g\n");
                    }),
                    by_keys);
    }
}

// A press at a greeting ends its wait as a key would, and leaves nothing for the line read
// next: a guest taps through the greeting and the notice to a desktop with an empty prompt.
// Enter in its place would give the desktop an empty command, which ends it.
TEST(PressTargets, APressEndsAWaitAndTypesNothing) {
    ProbingFrontend frontend;
    frontend.probes = {{1, 1}, {30, 80}};
    const Outcome tapped = run_system(
        [](ProbingFrontend& f) {
            f.type("guest\n");
            f.press_during_wait(Position{11, 30}, 1s);
            f.press_during_wait(Position{20, 70}, 1s);
        },
        &frontend);
    const Outcome keyed = run_system([](ProbingFrontend& f) {
        f.type("guest\n");
        f.press_during_wait(keys::kEscape, 1s);
        f.press_during_wait(keys::kEscape, 1s);
    });
    expect_same(tapped, keyed);
    EXPECT_EQ(testing::text_at(tapped.grid, 2, 76, 3), "? █");
}

// While a line that is no command is read, a press types nothing and tells the front end
// that a line is being typed; typing goes on around it.
TEST(PressTargets, APressOnALineThatIsNoCommandTypesNothing) {
    const Outcome pressed = run_system([](ProbingFrontend& f) {
        f.type("gu");
        f.press_during_wait(Position{7, 40});
        f.press_during_wait("est\n");
    });
    const Outcome typed = run_system([](ProbingFrontend& f) { f.type("guest\n"); });
    expect_same(pressed, typed);

    // The login's name, a file dialog's name and Type's document.
    for (std::string_view reach : {"", "f\nf\n", "a\nt\n"}) {
        SCOPED_TRACE(std::string(reach));
        ProbingFrontend frontend;
        frontend.probes = {{7, 38}, {2, 2}};
        run_system(
            [&](ProbingFrontend& f) {
                if (reach.empty()) {
                    f.type("gu");
                } else {
                    to_member_screen(f, reach);
                }
            },
            &frontend);
        ASSERT_EQ(frontend.seen.size(), 2U);
        EXPECT_EQ(frontend.seen[0].kind, Press::Kind::Typing);
        EXPECT_EQ(frontend.seen[1].kind, Press::Kind::Typing);
    }
}

// A press behind keys that wait joins them in order: "g" typed, then a press on File,
// makes the line "gF", which is no command.
TEST(PressTargets, APressJoinsTheKeysWaitingInOrder) {
    const Outcome pressed = run_system([](ProbingFrontend& f) {
        to_member_screen(f, "g");
        f.press_during_wait(Position{2, 3}, kPressDelay);
    });
    const Outcome typed = run_system([](ProbingFrontend& f) {
        to_member_screen(f, "g");
        f.press_during_wait("F\n", kPressDelay);
    });
    expect_same(pressed, typed);
    EXPECT_EQ(testing::text_at(pressed.grid, 4, 26, 34), "Being a guest you may only go into");
}

// A press that comes while the screen below it still sounds the tone before its read waits
// for the read, and means what that read's picture offers: the Y of the Exit confirmation,
// pressed as the box appears, ends the system as "y" typed then does.
TEST(PressTargets, APressBeforeTheReadWaitsForIt) {
    const auto at_exit_box = [](ProbingFrontend& f) { to_member_screen(f, "f\nx\n"); };
    const Outcome pressed = run_system([&](ProbingFrontend& f) {
        at_exit_box(f);
        f.press_during_wait(Position{16, 29});
    });
    const Outcome typed = run_system([&](ProbingFrontend& f) {
        at_exit_box(f);
        f.press_during_wait("y\n");
    });
    expect_same(pressed, typed);
    EXPECT_EQ(testing::text_at(pressed.grid, 2, 68, 8), "        ");
}

}  // namespace
}  // namespace brix
