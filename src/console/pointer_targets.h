#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "console/cell.h"
#include "console/inline_text.h"

namespace brix {

// The keys a press on a label types: its hotkey, or the few keys a text names.
using PressedKeys = InlineText<4>;

// A run of cells on one row that a press turns into keys: the keys, then Enter. The keys
// are held here, as a drawing table holds them: a table drawn from a function's own
// frame is gone before the press comes.
struct PointerTarget {
    int row;
    int first_col;
    int last_col;
    PressedKeys keys;
};

// What a press at a cell does while the console reads.
// - Keys: the target's keys, then Enter, join the key queue as if typed.
// - EndsWait: the wait ends as a key would end it, and nothing is left for the next line.
// - Typing: a line that is no command is read, so nothing is typed; a front end with a
//   keyboard of its own may bring it up.
// - Held: no read runs; a press waits for the next, and means what its picture offers.
struct Press {
    enum class Kind : std::uint8_t { Nothing, Keys, EndsWait, Typing, Held };
    Kind kind = Kind::Nothing;
    std::string_view keys;  // the target's, while the targets last
};

// The targets of the screen that reads. Labels are gathered as they are drawn; when a read
// begins, those drawn since the last one became the targets, so only the screen that reads
// has any, and none is left once the read is over.
class PointerTargets {
public:
    enum class Reading : std::uint8_t { None, Command, Line, Wait };

    void drawn(const PointerTarget& target) { m_drawn.push_back(target); }
    // The picture was wiped: what was drawn before it is gone.
    void wiped() { m_drawn.clear(); }
    void begin(Reading reading);
    void end() { m_reading = Reading::None; }
    bool reading() const { return m_reading != Reading::None; }

    Press at(Position cell) const;

private:
    std::vector<PointerTarget> m_drawn;
    std::vector<PointerTarget> m_active;
    Reading m_reading = Reading::None;
};

}  // namespace brix
