#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace brix {

// A key as the PC keyboard gives it: a character code 1 to 255, or code 0 with the
// scan code of a key that has no character (arrows, function keys).
struct Key {
    std::uint8_t code = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const Key&, const Key&) = default;

    static constexpr Key character(std::uint8_t c) { return {c, 0}; }
    static constexpr Key scan_code(std::uint8_t s) { return {0, s}; }
};

// Overwrites a key that has been used where it is kept (a queue's storage outlives what it
// held), since it may be part of a typed secret. Volatile, so that the compiler cannot
// drop the stores as dead.
inline void wipe(Key& key) {
    volatile std::uint8_t& code = key.code;
    volatile std::uint8_t& scan = key.scan;
    code = 0;
    scan = 0;
}

// The text poll_key gives for a key: its character alone, or code 0 and the scan code.
inline std::string key_text(Key key) {
    if (key.code != 0) return std::string(1, static_cast<char>(key.code));
    return std::string{'\0', static_cast<char>(key.scan)};
}

namespace keys {
inline constexpr Key kCtrlA = Key::character(1);  // also Alt with 1 on the numeric keypad
inline constexpr Key kCtrlC = Key::character(3);
inline constexpr Key kBackspace = Key::character(8);
inline constexpr Key kTab = Key::character(9);
inline constexpr Key kEnter = Key::character(13);
inline constexpr Key kEscape = Key::character(27);

inline constexpr Key kF1 = Key::scan_code(0x3B);  // F2 to F10 follow: 0x3C to 0x44
inline constexpr Key kF11 = Key::scan_code(0x85);
inline constexpr Key kF12 = Key::scan_code(0x86);
inline constexpr Key kHome = Key::scan_code(0x47);
inline constexpr Key kUp = Key::scan_code(0x48);
inline constexpr Key kPageUp = Key::scan_code(0x49);
inline constexpr Key kLeft = Key::scan_code(0x4B);
inline constexpr Key kRight = Key::scan_code(0x4D);
inline constexpr Key kEnd = Key::scan_code(0x4F);
inline constexpr Key kDown = Key::scan_code(0x50);
inline constexpr Key kPageDown = Key::scan_code(0x51);
inline constexpr Key kInsert = Key::scan_code(0x52);
inline constexpr Key kDelete = Key::scan_code(0x53);
}  // namespace keys

using Micros = std::chrono::microseconds;

// Every tone of the system lasts two clock ticks, about 0.11 s.
inline constexpr int kToneTicks = 2;

// The pitches the screens share, in Hz: a low buzz for a failure (a wrong password, nothing
// found, one screen too many), the usual one, mostly just before a line is read, and the
// greeting's.
namespace tones {
inline constexpr int kFailure = 40;
inline constexpr int kPrompt = 300;
inline constexpr int kGreeting = 350;
}  // namespace tones

// The clock counts 18.2 ticks a second.
constexpr Micros ticks_to_micros(int ticks) {
    return Micros{static_cast<std::int64_t>(ticks) * 1'000'000 * 10 / 182};
}

}  // namespace brix
