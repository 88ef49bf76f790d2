/*
 * Follows a control string one character at a time: start takes the introducer, feed is called
 * until it answers Terminated or Broken, and clear then overwrites what was held.
 */
#include "terminal/control_string.h"

#include <algorithm>

namespace brix {
namespace {

constexpr char32_t kBel = 7;
constexpr char32_t kEsc = 27;
constexpr char32_t kDel = 127;

}  // namespace

bool ControlString::introduces(char32_t c) {
    return c == U']' || c == U'P' || c == U'X' || c == U'^' || c == U'_';
}

void ControlString::start(char32_t introducer) {
    clear();
    m_introducer = introducer;
}

ControlString::Step ControlString::feed(char32_t c) {
    // The escape flag stays set on Broken, so the caller can still learn that an Escape, which is
    // not among the held characters, came before this one.
    if (m_escape) return c == U'\\' ? Step::Terminated : Step::Broken;
    if (c == kBel) return Step::Terminated;
    if (c == kEsc) {
        m_escape = true;
        return Step::Inside;
    }
    if (c < 0x20 || c == kDel) return Step::Broken;
    // The 256th character is still held; the 257th is not, and the length stops at 257, which is
    // what too_long looks for.
    if (m_length < kHeldLimit) m_held[m_length] = c;
    // Past the bound it only counts as too long.
    m_length = std::min(m_length + 1, kHeldLimit + 1);
    return Step::Inside;
}

std::span<const char32_t> ControlString::held() const {
    if (too_long()) return {};
    return {m_held.data(), m_length};
}

void ControlString::clear() {
    // Volatile, so that the compiler cannot drop the stores as dead.
    for (std::size_t i = 0; i < std::min(m_length, kHeldLimit); ++i) {
        volatile char32_t& held = m_held[i];
        held = 0;
    }
    m_introducer = 0;
    m_length = 0;
    m_escape = false;
}

}  // namespace brix
