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

}  // namespace brix::testing
