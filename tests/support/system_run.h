#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>

#include "console/console.h"
#include "navigation/navigation.h"
#include "support/known_password_check.h"
#include "support/picture.h"
#include "support/scripted_frontend.h"

namespace brix::testing {

// A text at a cell that tells a screen by what it shows.
struct Mark {
    int row;
    int col;
    std::string_view text;
};

// The login's guest notice: what an unmatched line at the member desktop, or at any screen it
// opened, unwinds to.
inline constexpr Mark kGuestNotice{4, 26, "Being a guest you may only go into"};

// The whole system on a scripted front end: script keys, run until the system ends or
// waits for a key the script does not have, then look at the grid and the tones.
class SystemRun {
public:
    enum class Outcome { Waiting, Ended };

    explicit SystemRun(LocalTime start = {2024, 3, 5, 9, 5, 30});

    ScriptedFrontend& keys() { return m_frontend; }
    // Runs the system from its start with the keys scripted so far: script first, then run.
    Outcome run();

    const Grid& grid() const { return m_console.display().grid(); }
    const Console& console() const { return m_console; }
    const Navigator& nav() const { return m_nav; }
    std::string row(int r) const { return row_text(grid(), r); }
    // Whether the cells from row r, column c on show the text; tells what they show if not.
    ::testing::AssertionResult shows(int r, int c, std::string_view text) const;
    ::testing::AssertionResult shows(const Mark& mark) const {
        return shows(mark.row, mark.col, mark.text);
    }

private:
    ScriptedFrontend m_frontend;
    Console m_console{m_frontend};
    Navigator m_nav;
};

// The keys of a login: name, rank and password, each ended with Enter.
inline constexpr std::string_view kLeaderLogin = "Vald\nLeader\nvortex\n";
inline constexpr std::string_view kDemoLogin = "Demo user\ntester\nlanterns\n";

// The leader's login, then the keys at the member desktop: the first of them ends the
// wait at "APPROVED!" a second into it, the rest are typed ahead.
void at_member_desktop(SystemRun& run, std::string_view keys);

// A line typed at a screen and the mark of the screen it brings up.
struct CommandCase {
    std::string_view line;
    Mark brings_up;
};

// Opens a screen with `opening` at the member desktop, then types each case's line there in
// a run of its own and checks the mark of what it brings up.
void expect_commands(std::string_view opening, std::span<const CommandCase> cases);

}  // namespace brix::testing
