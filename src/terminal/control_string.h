#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace brix {

// A control string (OSC, DCS, SOS, PM or APC: a title or colour report, a terminal's
// answer) read from after its introducer to its terminator, BEL or ST (Escape and \).
// Its characters are held, up to a bound, so that the decoder can type them after all
// where no terminator comes: then they were keys typed quickly after an Alt combination,
// not a terminal's string. What is held may be part of a typed secret, so it is
// overwritten once it has been used.
class ControlString {
public:
    // Longer strings are a terminal's, never typed: they are swallowed to their end.
    static constexpr std::size_t kHeldLimit = 256;

    enum class Step {
        Inside,      // the character is the string's, or it may be
        Terminated,  // the string is complete
        // The character cannot be part of the string (a control code, or an Escape
        // followed by anything but \), which ends it without a terminator.
        Broken,
    };

    // Whether Escape and this character introduce a control string: ] P X ^ _.
    static bool introduces(char32_t c);

    ControlString() = default;
    ControlString(const ControlString&) = delete;
    ControlString& operator=(const ControlString&) = delete;
    ~ControlString() { clear(); }

    void start(char32_t introducer);
    Step feed(char32_t c);

    char32_t introducer() const { return m_introducer; }
    // The characters between the introducer and where it ended; none once it is too long
    // to be typed.
    std::span<const char32_t> held() const;
    bool too_long() const { return m_length > kHeldLimit; }
    // An Escape was the last character: a terminator's start, or the start of what follows.
    bool ends_in_escape() const { return m_escape; }

    void clear();

private:
    char32_t m_introducer = 0;
    std::array<char32_t, kHeldLimit> m_held{};
    std::size_t m_length = 0;  // how many came, also past the bound
    bool m_escape = false;
};

}  // namespace brix
