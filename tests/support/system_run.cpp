#include "support/system_run.h"

#include "session/system.h"

namespace brix::testing {

SystemRun::SystemRun(LocalTime start) : m_frontend(start), m_nav(m_console, brix_desktops()) {}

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

}  // namespace brix::testing
