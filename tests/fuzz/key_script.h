#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "console/frontend.h"
#include "console/key.h"
#include "support/scripted_frontend.h"

namespace brix::fuzz {

// The fuzzer's bytes as keys and their timing, read from the first byte on:
//
//   0x0A          Enter, so that a seed reads as lines of text
//   0x01 to 0x7F  otherwise the key with that character code: letters, digits, Ctrl+A (1),
//                 Ctrl+C (3), Backspace (8), Tab (9), Enter (13), Escape (27) and the rest
//   0x80 to 0xBF  the next key is pressed during a wait, (byte - 0x80) x 50 ms into it;
//                 a key without this is typed ahead, already there when the system looks
//   0xC0 to 0xDF  a key without a character: kNamedKeys[(byte - 0xC0) % its size]
//   0x00 s        the key without a character with scan code s (1 to 255)
//   0xE0 c        the key with character code c (1 to 255), any byte above taken literally
//   0xE1          a key that has no code page 437 character, which the front end refuses
//   0xE2          the input ends there, as when the terminal hangs up
//   0xE3 h        the wall clock starts at h % 24 hours, 59 minutes and 58 seconds on
//                 31 December 1999, so that the minute, the hour, the day and the year
//                 turn within seconds (the last such pair counts; without one the clock
//                 starts as in the tests, 9:05:30 on 5 March 2024)
//   0xE4 to 0xFF  the key with that character code
//
// A byte pair cut off by the end of the input, and a wait before a refused key, are left
// out. Every input is a valid script, so the fuzzer never spends a run on a rejected one.
struct ScriptedKey {
    enum class Kind : std::uint8_t { Key, Refused };
    Kind kind = Kind::Key;
    Key key;
    bool on_wait = false;
    Micros after{0};
};

struct KeyScript {
    std::vector<ScriptedKey> keys;
    bool hangs_up = false;
    LocalTime start{2024, 3, 5, 9, 5, 30};
};

inline constexpr Micros kWaitStep{50'000};

KeyScript decode_keys(std::span<const std::uint8_t> bytes);

// Scripts the keys on the front end, and closes its input after them if the script hangs up.
void script_keys(const KeyScript& script, testing::ScriptedFrontend& frontend);

}  // namespace brix::fuzz
