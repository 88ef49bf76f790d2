/*
 * Runs the whole system on scripted keys until it ends or the script runs out, then compares cells
 * of the grid with expected text. Each command case gets a fresh run, so no state carries over.
 */
#include "support/system_run.h"

#include <chrono>
#include <string>

#include "system/system.h"

namespace brix::testing {

// Members are built in declaration order, so the console already stands on m_frontend when m_nav
// takes it.
SystemRun::SystemRun(LocalTime start) : m_frontend(start), m_nav(m_console, brix_desktop()) {
    m_nav.set_password_check(known_password_check());
}

SystemRun::Outcome SystemRun::run() {
    try {
        run_top_level(m_nav);
    } catch (const ScriptExhausted&) {
        return Outcome::Waiting;
    }
    return Outcome::Ended;
}

::testing::AssertionResult SystemRun::shows(int r, int c, std::string_view text) const {
    const std::string actual = text_at(grid(), r, c, static_cast<int>(text.size()));
    if (actual == text) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row " << r << " from column " << c << " shows ["
                                         << actual << "], not [" << text << "]";
}

void at_member_desktop(SystemRun& run, std::string_view keys) {
    run.keys().type(kLeaderLogin);
    // The keys must not be empty, or substr(1) below throws std::out_of_range. Of "ab\n", 'a'
    // arrives during the wait, and 'b' and Enter queue behind it.
    run.keys().press_during_wait(keys.substr(0, 1), std::chrono::seconds(1));
    run.keys().type(keys.substr(1));
}

void expect_commands(std::string_view opening, std::span<const CommandCase> cases) {
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(std::string(c.line));
        SystemRun run;
        at_member_desktop(run, std::string(opening) + std::string(c.line) + "\n");
        EXPECT_EQ(run.run(), SystemRun::Outcome::Waiting);
        EXPECT_TRUE(run.shows(c.brings_up));
    }
}

}  // namespace brix::testing
