#include "console/pointer_targets.h"

#include <algorithm>

namespace brix {

void PointerTargets::begin(Reading reading) {
    m_reading = reading;
    m_active.swap(m_drawn);
    m_drawn.clear();
}

Press PointerTargets::at(Position cell) const {
    switch (m_reading) {
        case Reading::None: return {Press::Kind::Held, {}};
        case Reading::Line: return {Press::Kind::Typing, {}};
        case Reading::Wait: return {Press::Kind::EndsWait, {}};
        case Reading::Command: break;
    }
    // A later label is drawn over an earlier one, so the last drawn at a cell is the one seen.
    const auto hit = std::find_if(m_active.rbegin(), m_active.rend(), [cell](const auto& t) {
        return t.row == cell.row && cell.col >= t.first_col && cell.col <= t.last_col;
    });
    if (hit == m_active.rend()) return {};
    return {Press::Kind::Keys, hit->keys};
}

}  // namespace brix
