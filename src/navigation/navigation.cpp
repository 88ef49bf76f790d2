/*
 * Runs screens as nested function calls and turns a typed line into openings by way of a command
 * table. A screen's return value names its successor, which open runs in the same activation until
 * none is named.
 */
#include "navigation/navigation.h"

#include <algorithm>
#include <stdexcept>

#include "console/drawing.h"

namespace brix {

void Navigator::open(ScreenFn screen) {
    // The top level counts as 1, so at most 999 openings can be nested.
    if (m_depth >= kMaxDepth) {
        m_console.tone(tones::kFailure, kToneTicks);
        return;
    }
    ++m_depth;
    m_deepest = std::max(m_deepest, m_depth);
    // Only the top level catches the end of the system, so the count need not survive it.
    for (ScreenFn running = screen; running != nullptr;) running = running(*this).in_place;
    --m_depth;
}

const PasswordCheck& Navigator::password_check() const {
    if (m_password_check == nullptr) throw std::logic_error("no password check was given");
    return *m_password_check;
}

Next Navigator::dispatch(std::string_view line, std::span<const Command> table) {
    // Holds the latest match until another turns up, which leaves the last one to hand back; with
    // no match it stays null and the caller simply ends.
    ScreenFn pending = nullptr;
    for (const Command& row : table) {
        if (!is_command(line, row.letter)) continue;
        if (pending != nullptr) open(pending);
        pending = row.opens;
    }
    return run_in_place(pending);
}

void Navigator::dispatch_nested(std::string_view line, std::span<const Command> table) {
    for (const Command& row : table) {
        if (is_command(line, row.letter)) open(row.opens);
    }
}

Next open_desktop(Navigator& nav) {
    return run_in_place(nav.desktop());
}

}  // namespace brix
