#pragma once

#include "support/scripted_frontend.h"

namespace brix::testing {

// A scripted front end with a person at the keyboard: whenever the system waits for a key
// and the script has none left, the person types, a line or more, into the script; during
// a timed wait (a tone, a pause, a polling screen's idle wait) only when they choose to.
// For runs too long or too random to script ahead: the random keys of the tests and the
// benchmarks' rounds and soak.
class TypingFrontend : public ScriptedFrontend {
public:
    using ScriptedFrontend::ScriptedFrontend;

protected:
    Input read_key(Micros deadline) override;

    // The system waits for a key with no time limit, or a timed wait was chosen: type.
    // Typing nothing ends the run at the next wait without a limit (ScriptExhausted).
    virtual void type_when_asked() = 0;
    // Whether to type during a timed wait of that length rather than let it run out.
    virtual bool types_during(Micros /*wait*/) { return false; }
};

}  // namespace brix::testing
