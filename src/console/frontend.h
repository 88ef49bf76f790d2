#pragma once

#include <optional>

#include "console/cell.h"
#include "console/key.h"

namespace brix {

struct LocalTime {
    int year = 2000;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0;
    int second = 0;
    // How far into the second, 0 to 999999: the console waits for the next second's turn.
    int microsecond = 0;
};

struct Input {
    // Refused: a key was pressed that has no code page 437 character; the console answers
    // it with its refusal beep.
    enum class Kind { Key, Refused, Timeout, Closed };
    Kind kind = Kind::Timeout;
    Key key;

    static Input of(Key key) { return {Kind::Key, key}; }
    static Input refused() { return {Kind::Refused, {}}; }
    // A typed character's key, refused when the code page has no such character.
    static Input typed(std::optional<Key> key) { return key ? of(*key) : refused(); }
    static Input timeout() { return {Kind::Timeout, {}}; }
    static Input closed() { return {Kind::Closed, {}}; }
};

// The platform under the console and nothing more. Every rule of the display and the
// keyboard lives in the Console, so every front end and the tests share it.
class Frontend {
public:
    virtual ~Frontend() = default;

    // Shows the grid; the cursor at `cursor` while a line is read, hidden when empty.
    virtual void present(const Grid& grid, std::optional<Position> cursor) = 0;
    // The next key pressed, waiting until the monotonic `deadline` at most; a deadline at
    // or before now only takes a key that is already there. Closed: no more input, ever.
    virtual Input next_key(Micros deadline) = 0;
    virtual Micros monotonic_now() = 0;
    virtual LocalTime local_time() = 0;
    // Starts a tone and returns at once; the console never starts one over another.
    virtual void start_tone(int hertz, Micros duration) = 0;
    // The system ends; the last presented picture is final.
    virtual void end() = 0;
};

inline constexpr Micros kNoDeadline = Micros::max();

}  // namespace brix
